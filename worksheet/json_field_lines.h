// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Where each field of a JSON text stands, by its path ("sections/1/count"), and the first field
// given twice in one object, which Qt's reader would silently take from the last. Reads text that
// Qt's reader has already taken for JSON.
class JsonFieldLines
{
public:
    struct Repeat
    {
        /// The path of the object that holds the field twice; empty for the outermost.
        QStringList object;
        QString key;
        int line = 0;
    };

    explicit JsonFieldLines(const QByteArray& json);

    /// The line (from 1) where the field at `path` is named, or where an array's item starts;
    /// 0 for a path the text does not have.
    int line(const QStringList& path) const { return m_lines.value(path.join(u'/'), 0); }
    const std::optional<Repeat>& repeat() const { return m_repeat; }

private:
    bool at(char c) const;
    void skipSpace();
    QString string();
    void value(const QStringList& path);
    void object(const QStringList& path);
    void array(const QStringList& path);

    QByteArray m_json;
    qsizetype m_at = 0;
    int m_line = 1;
    QHash<QString, int> m_lines;
    std::optional<Repeat> m_repeat;
};
