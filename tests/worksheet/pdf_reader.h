// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads a PDF file back with poppler's command-line tools.
namespace pdf_reader {

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PageCount(const QString& path)
{
    const QRegularExpression pages(
        QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    return pages.match(Run(QStringLiteral("pdfinfo"), { path })).captured(1).toInt();
}

/// The text of one page (1 for the first) in the order it was drawn.
inline QString PageText(const QString& path, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"),
        { QStringLiteral("-raw"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, path,
            QStringLiteral("-") });
}

/// A word of a page and its box, in points from the page's top-left corner.
struct Word
{
    QString text;
    QRectF box;
};

/// The words of one page with their boxes, as pdftotext -bbox finds them (in reading order).
inline QList<Word> WordBoxes(const QString& path, int page)
{
    const QString number = QString::number(page);
    const QString html = Run(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, path,
            QStringLiteral("-") });
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const auto at = [&](int field) { return match.captured(field).toDouble(); };
        words.append({ match.captured(5), QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4))) });
    }
    return words;
}

/// The rows of pdffonts' table, cut at its columns: name, type, encoding, embedded, subset,
/// unicode, object.
inline QList<QStringList> Fonts(const QString& path)
{
    const QStringList lines = Run(QStringLiteral("pdffonts"), { path }).split(u'\n');
    if (lines.size() < 2)
        return {};
    QList<std::pair<qsizetype, qsizetype>> columns; // the runs of dashes under the header
    static const QRegularExpression dashes(QStringLiteral("-+"));
    for (auto it = dashes.globalMatch(lines[1]); it.hasNext();) {
        const auto match = it.next();
        columns.append({ match.capturedStart(), match.capturedLength() });
    }
    QList<QStringList> fonts;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        QStringList fields;
        for (const auto& [start, length] : columns)
            fields.append(lines[i].mid(start, length).trimmed());
        fonts.append(fields);
    }
    return fonts;
}

/// The words of a page's text.
inline QStringList Words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

/// The words of an answer page, each 口算 problem joined with the answer written on its line
/// after "=": "12+5=" then "17" read as "12+5=17".
inline QStringList AnswerWords(const QString& text)
{
    QStringList words;
    for (const QString& word : Words(text)) {
        if (!words.isEmpty() && words.back().endsWith(u'=') && !word.contains(u'='))
            words.back() += word;
        else
            words << word;
    }
    return words;
}

/// Whether a word is a composed problem as printed, such as 12+5= or -3×4=.
inline bool IsProblem(const QString& word)
{
    static const QRegularExpression problem(QStringLiteral("^-?\\d+[-+×÷]-?\\d+=$"));
    return problem.match(word).hasMatch();
}

} // namespace pdf_reader
