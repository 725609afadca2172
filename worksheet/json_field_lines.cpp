// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/json_field_lines.h"

#include <QSet>

#include <cstring>

// Walks the whole JSON text once on construction, by recursive descent, and keeps a line for each
// path plus the first repeated key. All the steps share one cursor, `m_at`, and the line count,
// which grows only in skipSpace, since JSON strings hold no raw line breaks. Values are skipped,
// not kept.
JsonFieldLines::JsonFieldLines(const QByteArray& json)
    : m_json(json)
{
    skipSpace();
    value({});
}

bool JsonFieldLines::at(char c) const
{
    return m_at < m_json.size() && m_json[m_at] == c;
}

void JsonFieldLines::skipSpace()
{
    for (; m_at < m_json.size(); ++m_at) {
        const char c = m_json[m_at];
        if (c == '\n')
            ++m_line;
        else if (c != ' ' && c != '\t' && c != '\r')
            break;
    }
}

QString JsonFieldLines::string()
{
    const qsizetype start = ++m_at;
    for (; m_at < m_json.size() && m_json[m_at] != '"'; ++m_at) {
        // A backslash takes the next byte with it, so an escaped quote does not end the string.
        if (m_json[m_at] == '\\')
            ++m_at;
    }
    // Takes the bytes up to the closing quote, escapes left as written, then steps past that
    // quote.
    return QString::fromUtf8(m_json.mid(start, m_at++ - start));
}

void JsonFieldLines::value(const QStringList& path)
{
    // A field's line is its name's; a field given twice keeps its first.
    if (const QString joined = path.join(u'/'); !m_lines.contains(joined))
        m_lines.insert(joined, m_line);
    if (at('{'))
        object(path);
    else if (at('['))
        array(path);
    else if (at('"'))
        string();
    else
        while (m_at < m_json.size() && !std::strchr(",]} \t\r\n", m_json[m_at]))
            ++m_at;
}

void JsonFieldLines::object(const QStringList& path)
{
    ++m_at;
    skipSpace();
    QSet<QString> keys;
    while (at('"')) {
        const int line = m_line;
        const QString key = string();
        // `line` was read before the key, so it is the second occurrence's; later repeats leave
        // the first one found.
        if (keys.contains(key) && !m_repeat)
            m_repeat = Repeat { path, key, line };
        keys.insert(key);
        skipSpace();
        ++m_at; // the colon
        skipSpace();
        const QStringList field = path + QStringList { key };
        if (!m_lines.contains(field.join(u'/')))
            m_lines.insert(field.join(u'/'), line);
        value(field);
        skipSpace();
        if (at(','))
            ++m_at;
        skipSpace();
    }
    ++m_at;
}

void JsonFieldLines::array(const QStringList& path)
{
    ++m_at;
    skipSpace();
    int index = 0;
    while (m_at < m_json.size() && !at(']')) {
        value(path + QStringList { QString::number(index++) });
        skipSpace();
        if (at(','))
            ++m_at;
        skipSpace();
    }
    ++m_at;
}
