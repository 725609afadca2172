// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/carried_model.h"

#include <QFile>

#include <stdexcept>
#include <string>

#include <zlib.h>

namespace numora::grading {
namespace {

std::string Gunzipped(const QByteArray& compressed)
{
    z_stream stream {};
    // 16 more window bits: a gzip header rather than zlib's.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw std::runtime_error("the digit model cannot be unpacked");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    std::string text;
    char buffer[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("the digit model is damaged");
    return text;
}

} // namespace

DigitClassifier CarriedDigitClassifier()
{
    QFile model(QStringLiteral(":/grading/digit-mlp.yml.gz"));
    if (!model.open(QIODevice::ReadOnly))
        throw std::runtime_error("the digit model is missing");
    return DigitClassifier::fromText(Gunzipped(model.readAll()));
}

} // namespace numora::grading
