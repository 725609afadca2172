// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "worksheet/design_file.h"

#include <QTest>

using namespace numora::worksheet;

class DesignFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryField();
    void writesWhatItReads();
    void refusesMistakesNamingTheField_data();
    void refusesMistakesNamingTheField();
};

// A file with every field set apart from its default reads into exactly that design; * and /
// stand for × and ÷.
void DesignFileTest::readsEveryField()
{
    const QByteArray json = R"({
        "title": "二年级练习", "columns": 4,
        "sections": [
            { "kind": "blank", "operations": ["+", "*", "/", "÷"], "terms": 3,
              "operands": [[10, 99], [2, 9], [1, 9]], "step": 2, "result": [5, 500],
              "carry": "none", "borrow": "some", "remainder": "any", "trivial": "avoid",
              "count": 12, "heading": "二、填空" },
            { "operations": ["-"] }
        ]
    })";
    Section first;
    first.kind = ProblemKind::Blank;
    first.operations
        = { Operation::Add, Operation::Multiply, Operation::Divide, Operation::Divide };
    first.terms = 3;
    first.operands = { { 10, 99 }, { 2, 9 }, { 1, 9 } };
    first.step = 2;
    first.result = { 5, 500 };
    first.carry = ColumnRule::None;
    first.borrow = ColumnRule::Some;
    first.remainder = RemainderRule::Any;
    first.avoidTrivial = true;
    first.count = 12;
    first.heading = "二、填空";
    Section second;
    second.operations = { Operation::Subtract };
    const Design expected { "二年级练习", 4, { first, second } };

    QVERIFY(ReadDesign(json) == expected);
}

void DesignFileTest::writesWhatItReads()
{
    Section vertical;
    vertical.kind = ProblemKind::Vertical;
    vertical.operations = { Operation::Divide, Operation::Subtract };
    vertical.operands = { { 100, 999 }, { 2, 9 } };
    vertical.remainder = RemainderRule::Some;
    vertical.carry = ColumnRule::Some;
    vertical.heading = "三、竖式";
    const Design design { "口算练习", 0, { Section {}, vertical } };

    const QByteArray written = WriteDesign(design);
    QVERIFY(ReadDesign(written) == design);
    QVERIFY(written.contains("\"÷\""));
}

void DesignFileTest::refusesMistakesNamingTheField_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("not JSON") << QByteArray("{\n  \"title\": \"x\",\n  oops\n}")
                              << "not JSON: line 3, column ";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "a design must be a JSON object";
    QTest::newRow("unknown field") << QByteArray(R"({"sections": [{}], "colour": 1})")
                                   << "colour: is not a field of the design format";
    QTest::newRow("unknown section field")
        << QByteArray(R"({"sections": [{}, {"carries": "none"}]})")
        << "section 2, carries: is not a field";
    QTest::newRow("no sections") << QByteArray(R"({"title": "x"})")
                                 << "sections: must be a list of at least one section";
    QTest::newRow("title not text")
        << QByteArray(R"({"title": 3, "sections": [{}]})") << "title: must be text";
    QTest::newRow("columns out of range") << QByteArray(R"({"columns": 7, "sections": [{}]})")
                                          << "columns: must be a whole number from 1 to 6";
    QTest::newRow("count not whole") << QByteArray(R"({"sections": [{"count": 2.5}]})")
                                     << "section 1, count: must be a whole number from 1 to 100";
    QTest::newRow("count as text") << QByteArray(R"({"sections": [{"count": "20"}]})")
                                   << "section 1, count: must be a whole number";
    QTest::newRow("unknown sign") << QByteArray(R"({"sections": [{"operations": ["+", "x"]}]})")
                                  << "section 1, operations: must be one of \"+\", \"-\", \"×\"";
    QTest::newRow("no signs") << QByteArray(R"({"sections": [{"operations": []}]})")
                              << "section 1, operations: must be a list of signs";
    QTest::newRow("operand above 9999")
        << QByteArray(R"({"sections": [{"operands": [0, 10000]}]})")
        << "section 1, operands: must be a whole number from 0 to 9999";
    QTest::newRow("range backwards") << QByteArray(R"({"sections": [{"operands": [9, 1]}]})")
                                     << "section 1, operands: must give the smaller number first";
    QTest::newRow("ranges for other terms")
        << QByteArray(R"({"sections": [{"operands": [[0, 9], [0, 9], [0, 9]]}]})")
        << "section 1, operands: must give one [min, max], or one for each of the 2 operands";
    QTest::newRow("negative result") << QByteArray(R"({"sections": [{"result": [-5, 9]}]})")
                                     << "section 1, result: must be a whole number from 0";
    QTest::newRow("carry word") << QByteArray(R"({"sections": [{"carry": "yes"}]})")
                                << "section 1, carry: must be one of \"any\", \"none\", \"some\"";
    QTest::newRow("terms") << QByteArray(R"({"sections": [{"terms": 4}]})")
                           << "section 1, terms: must be a whole number from 2 to 3";
    QTest::newRow("trivial") << QByteArray(R"({"sections": [{"trivial": true}]})")
                             << "section 1, trivial: must be one of \"allow\", \"avoid\"";
    QTest::newRow("section not an object")
        << QByteArray(R"({"sections": [3]})") << "section 1: must be an object";
}

// A mistake is refused with a message that says where it is.
void DesignFileTest::refusesMistakesNamingTheField()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        ReadDesign(json);
        QFAIL("the design was accepted");
    } catch (const numora::Error& error) {
        const QString what = QString::fromUtf8(error.what());
        QVERIFY2(what.startsWith(message), qPrintable(what));
    }
}

QTEST_GUILESS_MAIN(DesignFileTest)
#include "tst_design_file.moc"
