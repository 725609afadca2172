// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_problem.h"
#include "worksheet/design_file.h"

#include <QStringDecoder>
#include <QTest>

#include <optional>
#include <vector>

using namespace numora::worksheet;

// Checks the design file format from both sides: JSON text read into a design, and a design
// written back to text. ReadDesign gives the design or throws numora::Error, WriteDesign gives the
// text, and ReadDesignFile gives the design together with its paper number. Several tests send a
// design through writing and reading and compare it whole, then look into the text for what that
// comparison cannot show, such as a default that must be left out. The tests work on byte arrays
// in memory and share no state. The two declarations make known to Qt's meta-type system the types
// that the data tables use as columns.
Q_DECLARE_METATYPE(std::optional<PaperNumber>)
Q_DECLARE_METATYPE(std::vector<HeaderField>)

class DesignFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared. A slot whose name ends in _data is no test
    // itself: it fills the table for the slot of the same name without the ending, which then runs
    // once for each row. Rename such a pair together, or QFETCH finds no data.
    void readsEveryField();
    void writesWhatItReads();
    void refusesMistakesNamingTheField_data();
    void refusesMistakesNamingTheField();
    void readsTextAsTeachersType_data();
    void readsTextAsTeachersType();
    void keepsThePaperNumber_data();
    void keepsThePaperNumber();
    void keepsTheHeaderFields_data();
    void keepsTheHeaderFields();
    void readsAndWritesDecimals();
    void readsAndWritesFractions();
};

// A file with every field set apart from its default reads into exactly that design; * and /
// stand for × and ÷.
void DesignFileTest::readsEveryField()
{
    // The first section sets most of the fields; the second gives its operations alone, so the
    // rest must come out at the defaults; the third pairs brackets with 4 terms, because brackets
    // on 2 terms are refused.
    const QByteArray json = R"({
        "title": "二年级练习", "columns": 4,
        "sections": [
            { "kind": "blank", "operations": ["+", "*", "/", "÷"], "terms": 3,
              "operands": [[10, 99], [2, 9], [1, 9]], "step": 2, "result": [5, 500],
              "carry": "none", "borrow": "some", "remainder": "any", "trivial": "avoid",
              "count": 12, "heading": "二、填空", "mix": {"+": 3, "×": 1, "/": 2} },
            { "operations": ["-"] },
            { "kind": "stepwise", "terms": 4, "brackets": "some" }
        ]
    })";
    // The expected design is built by hand. A member that is not assigned here is expected at its
    // default, so a new field in the JSON above needs its line here too.
    Section first;
    first.kind = ProblemKind::Blank;
    // Four signs give four entries: / and ÷ both become Divide, and the repeat is kept rather than
    // merged.
    first.operations
        = { Operation::Add, Operation::Multiply, Operation::Divide, Operation::Divide };
    first.terms = 3;
    // With 3 terms there are three ranges, one for each operand in order. Two or four ranges would
    // not fit: the list must hold one range for all operands or exactly one for each.
    first.operands = { { 10, 99 }, { 2, 9 }, { 1, 9 } };
    first.step = 2;
    first.result = { 5, 500 };
    first.carry = ColumnRule::None;
    first.borrow = ColumnRule::Some;
    first.remainder = RemainderRule::Any;
    first.avoidTrivial = true;
    first.count = 12;
    first.heading = "二、填空";
    // Three weights answer to four listed signs, since the mix weighs operations and / and ÷ are
    // the same one. The key * in operations and × in the mix likewise meet as Multiply.
    first.mix = { { Operation::Add, 3 }, { Operation::Multiply, 1 }, { Operation::Divide, 2 } };
    Section second;
    second.operations = { Operation::Subtract };
    Section third;
    third.kind = ProblemKind::Stepwise;
    third.terms = 4;
    third.brackets = BracketRule::Some;
    const Design expected { "二年级练习", 4, { first, second, third } };

    QVERIFY(ReadDesign(json) == expected);
}

// Goes the other way round from readsEveryField: a design made in memory is written, read again
// and compared. That catches a field lost on either side, but not a spelling that both sides
// share, so the text itself is searched as well.
void DesignFileTest::writesWhatItReads()
{
    // Divide stands before Subtract in the operations on purpose of order: the list is compared as
    // a sequence, so it must come back as it was set and not sorted.
    Section vertical;
    vertical.kind = ProblemKind::Vertical;
    vertical.operations = { Operation::Divide, Operation::Subtract };
    vertical.operands = { { 100, 999 }, { 2, 9 } };
    vertical.remainder = RemainderRule::Some;
    vertical.carry = ColumnRule::Some;
    vertical.heading = "三、竖式";
    vertical.mix = { { Operation::Subtract, 1 }, { Operation::Divide, 4 } };
    Section compare;
    compare.kind = ProblemKind::Compare;
    compare.sides = CompareSides::ProblemProblem;
    Section stepwise;
    stepwise.kind = ProblemKind::Stepwise;
    stepwise.terms = 4;
    stepwise.brackets = BracketRule::Any;
    // The leading Section {} sends a section of pure defaults through the round trip. The 0 for
    // columns is what a file without that field reads as, so it has to survive writing although a
    // file may give only 1 to 6.
    const Design design { "口算练习", 0, { Section {}, vertical, compare, stepwise } };

    const QByteArray written = WriteDesign(design);
    QVERIFY(ReadDesign(written) == design);
    // Division is written with the sign ÷, even though the reader takes / as well.
    QVERIFY(written.contains("\"÷\""));
    // The sides are written for a comparison only, so other sections' files stay as they were.
    QCOMPARE(written.count("\"sides\""), 1);
    QVERIFY(written.contains("\"problem-problem\""));
    // Brackets are written only where a section has them, so that older designs write back as
    // they were read.
    QCOMPARE(written.count("\"brackets\""), 1);
}

// Decimal operands read exactly, in units of their last place, from numbers with a point or
// whole ones; a design of decimals is written as it was read, the default quotient places left
// out.
void DesignFileTest::readsAndWritesDecimals()
{
    // One number for decimals serves both operands, a list gives each operand its own places.
    // Bounds become counts of the last place: with 1 place 0.1 is 1 and 9.9 is 99. In the third
    // section one range meets two different places: 0.05 is 5 hundredths for the first operand,
    // but for the second it is half a tenth and goes up to 1, while 2.5 is 250 and 25.
    const QByteArray json = R"({"sections": [
        {"decimals": 1, "operands": [0.1, 9.9]},
        {"decimals": [2, 1], "operands": [[1, 99.99], [0.3, 10]], "quotient_places": 0},
        {"decimals": [2, 1], "operands": [0.05, 2.5]}
    ]})";
    const Design design = ReadDesign(json);
    QCOMPARE(design.sections.size(), std::size_t(3));
    const Section& tenths = design.sections[0];
    // A single number stays a list of one entry; it is not widened to one entry for each operand.
    QVERIFY(tenths.decimals == std::vector<int> { 1 });
    QVERIFY(tenths.operands == (std::vector<Range> { { 1, 99 } }));
    // The field is absent from this section, so this is the default that the writing check below
    // counts on.
    QCOMPARE(tenths.quotientPlaces, 2);
    const Section& mixed = design.sections[1];
    // The first range has 2 places, so 1 becomes 100 and 99.99 becomes 9999; the second has 1
    // place, so 0.3 becomes 3 and 10 becomes 100.
    QVERIFY(mixed.operands == (std::vector<Range> { { 100, 9999 }, { 3, 100 } }));
    // An explicit 0 must be kept as 0 and not be taken for a field left out, which would give 2.
    QCOMPARE(mixed.quotientPlaces, 0);
    // One range for operands of different places: each reads it in its own units.
    QVERIFY(design.sections[2].operands == (std::vector<Range> { { 5, 250 }, { 1, 25 } }));
    // Writing has to turn the counts back with each operand's own places: the third section's 250
    // is 2.5 at 2 places, and its 25 is 2.5 at 1 place.
    QVERIFY(ReadDesign(WriteDesign(design)) == design);

    const QByteArray written = WriteDesign(design);
    // The ranges are held as the whole numbers 99 and 9999, but the file must show them with their
    // point again.
    QVERIFY2(written.contains("9.9") && written.contains("99.99"), written.constData());
    // Of the three sections just the second departs from the default of 2 quotient places, hence a
    // single occurrence.
    QCOMPARE(written.count("\"quotient_places\""), 1);
    QVERIFY(!WriteDesign(Design { "t", 0, { Section {} } }).contains("decimals"));
}

// Each row holds one mistake and the beginning of its message in both languages, so an expected
// text may stop in the middle of a sentence. The rest of the row's file has to be valid, or
// another mistake could be reported first; that is why many rows carry "sections": [{}], the
// smallest list of sections that is accepted.
void DesignFileTest::refusesMistakesNamingTheField_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    // The stray word is on the third of the file's four lines. The English text stops before the
    // column number, while the Chinese one fixes it at 4.
    QTest::newRow("not JSON") << QByteArray("{\n  \"title\": \"x\",\n  oops\n}")
                              << "not JSON: line 3, column "
                              << "不是 JSON 格式：第 3 行第 4 列：这里应是带英文双引号的字段名或 }";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "a design must be a JSON object"
                                   << "设计文件要以 { 开头、以 } 结尾";
    QTest::newRow("unknown field") << QByteArray(R"({"sections": [{}], "colour": 1})")
                                   << "line 1: colour: is not a field of the design format"
                                   << "第 1 行，“colour”：设计文件没有这个字段，可用的字段有 "
                                      "title、columns、seed、sections";
    QTest::newRow("unknown section field, its line")
        << QByteArray("{\"sections\": [\n  {},\n  {\"count\": 5,\n   \"opertions\": [\"+\"]}]}")
        << "line 4: section 2, opertions: is not a field"
        << "第 4 行，第 2 节的“opertions”：设计文件没有这个字段";
    // A field that is missing has no place in the file, so this message starts with the field and
    // gives no line.
    QTest::newRow("no sections") << QByteArray(R"({"title": "x"})")
                                 << "sections: must be a list of at least one section"
                                 << "“各节”（sections）：至少要有一节";
    QTest::newRow("title not text")
        << QByteArray(R"({"title": 3, "sections": [{}]})") << "line 1: title: must be text"
        << "第 1 行，“标题”（title）：要写成带引号的文字";
    QTest::newRow("columns out of range") << QByteArray(R"({"columns": 7, "sections": [{}]})")
                                          << "line 1: columns: must be a whole number from 1 to 6"
                                          << "第 1 行，“列数”（columns）：要填 1 到 6 的整数";
    // 2.5 is a valid JSON number, yet it is refused and not rounded. The next row does the same
    // for a number in quotes, which is not converted.
    QTest::newRow("count not whole")
        << QByteArray(R"({"sections": [{"count": 2.5}]})")
        << "line 1: section 1, count: must be a whole number from 1 to 100"
        << "第 1 行，第 1 节的“题数”（count）：要填 1 到 100 的整数";
    QTest::newRow("count as text") << QByteArray(R"({"sections": [{"count": "20"}]})")
                                   << "line 1: section 1, count: must be a whole number"
                                   << "第 1 行，第 1 节的“题数”（count）：要填 1 到 100 的整数";
    QTest::newRow("unknown sign")
        << QByteArray(R"({"sections": [{"operations": ["+", "x"]}]})")
        << "line 1: section 1, operations: must be one of \"+\", \"-\", \"×\""
        << "第 1 行，第 1 节的“运算”（operations）：只能是 "
           "\"+\"、\"-\"、\"×\"、\"÷\"、\"*\"、\"/\" "
           "之一";
    QTest::newRow("no signs") << QByteArray(R"({"sections": [{"operations": []}]})")
                              << "line 1: section 1, operations: must be a list of signs"
                              << "第 1 行，第 1 节的“运算”（operations）：要写成符号的列表";
    // 10000 is one past the largest operand. The result has a far higher limit, 99999999, tested
    // the same way further down.
    QTest::newRow("operand above 9999")
        << QByteArray(R"({"sections": [{"operands": [0, 10000]}]})")
        << "line 1: section 1, operands: must be a whole number from 0 to 9999"
        << "第 1 行，第 1 节的“运算数的范围”（operands）：要填 0 到 9999 的整数";
    QTest::newRow("range backwards")
        << QByteArray(R"({"sections": [{"operands": [9, 1]}]})")
        << "line 1: section 1, operands: must give the smaller number first"
        << "第 1 行，第 1 节的“运算数的范围”（operands）：要把小的数写在前面，如 [1, 9]";
    // The section leaves terms out and so has 2 operands; three ranges match neither the one
    // shared range nor the two separate ones.
    QTest::newRow("ranges for other terms")
        << QByteArray(R"({"sections": [{"operands": [[0, 9], [0, 9], [0, 9]]}]})")
        << "line 1: section 1, operands: must give one [min, max], or one for each of the 2 "
           "operands"
        << "第 1 行，第 1 节的“运算数的范围”（operands）：要写一个 [最小, 最大]，或给 2 "
           "个数各写一个";
    QTest::newRow("result past the largest")
        << QByteArray(R"({"sections": [{"result": [0, 100000000]}]})")
        << "line 1: section 1, result: must be a whole number from 0 to 99999999"
        << "第 1 行，第 1 节的“得数范围”（result）：要填 0 到 99999999 的整数";
    QTest::newRow("carry word") << QByteArray(R"({"sections": [{"carry": "yes"}]})")
                                << "line 1: section 1, carry: must be one of \"any\", \"none\", "
                                   "\"some\""
                                << "第 1 行，第 1 节的“进位”（carry）：只能是 \"any\"、\"none\"、"
                                   "\"some\" 之一";
    QTest::newRow("terms") << QByteArray(R"({"sections": [{"terms": 5}]})")
                           << "line 1: section 1, terms: must be a whole number from 2 to 4"
                           << "第 1 行，第 1 节的“项数”（terms）：要填 2 到 4 的整数";
    QTest::newRow("brackets word")
        << QByteArray(R"({"sections": [{"terms": 3, "brackets": "yes"}]})")
        << "line 1: section 1, brackets: must be one of \"none\", \"some\", \"any\""
        << "第 1 行，第 1 节的“括号”（brackets）：只能是 \"none\"、\"some\"、\"any\" 之一";
    QTest::newRow("brackets on two terms")
        << QByteArray("{\"sections\": [{\"terms\": 2,\n \"brackets\": \"some\"}]}")
        << "line 2: section 1, brackets: needs terms of 3 or 4"
        << "第 2 行，第 1 节的“括号”（brackets）：两个数的题没有括号";
    QTest::newRow("section not an object")
        << QByteArray("{\"sections\": [\n 3]}") << "line 2: section 1: must be an object"
        << "第 2 行，第 1 节：要写成 {…}";
    // Read as it stands, a key given twice would silently be the last one.
    QTest::newRow("field given twice")
        << QByteArray("{\"sections\": [{\"count\": 5,\n \"count\": 6}]}")
        << "line 2: section 1, count: is given twice"
        << "第 2 行，第 1 节的“题数”（count）：写了两次，只能写一次";
    QTest::newRow("design field given twice")
        << QByteArray(R"({"title": "a", "title": "b", "sections": [{}]})")
        << "line 1: title: is given twice"
        << "第 1 行，“标题”（title）：写了两次";
    // A listed problem that cannot be set is the file's mistake, not the composition's.
    QTest::newRow("listed problem unreadable")
        << QByteArray(R"({"sections": [{"problems": ["12+5=", "abc"]}]})")
        << "line 1: section 1, problems: 'abc' is not a problem"
        << "第 1 行，第 1 节的“列出的题”（problems）：看不懂“abc”，要写成 12+5= 这样两个整数的题";
    // Unlike "abc" in the row above, this can be read as a problem; it is refused because division
    // by 0 has no answer, and the message says so.
    QTest::newRow("listed problem without answer")
        << QByteArray(R"({"sections": [{"problems": ["5÷0="]}]})")
        << "line 1: section 1, problems: '5÷0=' has no answer"
        << "第 1 行，第 1 节的“列出的题”（problems）：“5÷0=”没有答案";
    // 4294967296 is 2 to the power of 32, one more than the largest unsigned 32-bit number. The
    // largest itself is accepted, as keepsThePaperNumber shows.
    QTest::newRow("seed past the largest")
        << QByteArray(R"({"seed": 4294967296, "sections": [{}]})")
        << "line 1: seed: must be a whole number from 0 to 4294967295"
        << "第 1 行，“卷号”（seed）：要写 0 到 4294967295 的整数，或写成印在卷上的样子";
    // In text form a paper number is the seed, a hyphen and the sheet. Sheets count from 1, so 7-0
    // names none.
    QTest::newRow("seed of no sheet") << QByteArray(R"({"seed": "7-0", "sections": [{}]})")
                                      << "line 1: seed: must be a whole number"
                                      << "第 1 行，“卷号”（seed）：要写 0 到 4294967295 的整数";
    QTest::newRow("mix not an object")
        << QByteArray(R"({"sections": [{"mix": [2, 1]}]})")
        << "line 1: section 1, mix: must give each operation a weight"
        << "第 1 行，第 1 节的“各运算的比例”（mix）：要给每种运算一个比例";
    QTest::newRow("mix of an operation the section lacks")
        << QByteArray(R"({"sections": [{"operations": ["+"], "mix": {"+": 1, "-": 2}}]})")
        << "line 1: section 1, mix: weighs -, which is not among the operations"
        << "第 1 行，第 1 节的“各运算的比例”（mix）：“-”不在这一节的“运算”里";
    // × and * are different JSON keys, so a search for repeated keys would miss this. The repeat
    // shows only once both are read as the same operation.
    QTest::newRow("mix weighing one operation twice")
        << QByteArray(R"({"sections": [{"operations": ["×"], "mix": {"×": 1, "*": 2}}]})")
        << "line 1: section 1, mix: weighs "
        << "第 1 行，第 1 节的“各运算的比例”（mix）：“";
    // An operation without a weight gets no silent default: once a mix is given, it must cover -
    // as well as +.
    QTest::newRow("mix leaving an operation out")
        << QByteArray(R"({"sections": [{"operations": ["+", "-"], "mix": {"+": 1}}]})")
        << "line 1: section 1, mix: must weigh each of the operations"
        << "第 1 行，第 1 节的“各运算的比例”（mix）：要给“运算”里的每一种运算一个比例";
    QTest::newRow("sides not one of the three")
        << QByteArray(R"({"sections": [{"kind": "compare", "sides": "number"}]})")
        << "line 1: section 1, sides: must be one of \"problem-number\", \"problem-problem\", "
           "\"number-number\""
        << "第 1 行，第 1 节的“比大小的两边”（sides）：只能是 \"problem-number\"、";
    QTest::newRow("mix weight of 0")
        << QByteArray(R"({"sections": [{"mix": {"+": 0}}]})")
        << "line 1: section 1, mix: must be a whole number from 1 to 100"
        << "第 1 行，第 1 节的“各运算的比例”（mix）：要填 1 到 100 的整数";
    QTest::newRow("header field unknown")
        << QByteArray(R"({"sections": [{}], "fields": ["姓名", "座号"]})")
        << "line 1: fields: can only list \"姓名\", \"班级\", \"日期\", \"用时\", \"得分\", "
           "\"学号\", "
           "\"家长签字\""
        << "第 1 行，“表头”（fields）：只能写 \"姓名\"、\"班级\"、";
    // The two 得分 have another field between them, so comparing neighbours would not be enough to
    // find the repeat.
    QTest::newRow("header field twice")
        << QByteArray(R"({"sections": [{}], "fields": ["得分", "姓名", "得分"]})")
        << "line 1: fields: lists 得分 twice"
        << "第 1 行，“表头”（fields）：“得分”写了两次";
    QTest::newRow("header fields not a list")
        << QByteArray(R"({"sections": [{}], "fields": "姓名"})")
        << "line 1: fields: must be a list of the header's fields"
        << "第 1 行，“表头”（fields）：要写成表头栏目的列表";
    // The literal first holds the four characters \xff three times, and replace turns each group
    // into the single byte 0xFF. That byte never occurs in UTF-8 and begins no character in GBK,
    // so neither reading can succeed.
    QTest::newRow("neither UTF-8 nor GBK")
        << QByteArray("{\"title\": \"\\xff\\xff\\xff\"}").replace("\\xff", "\xff")
        << "not UTF-8 text: save the file as UTF-8"
        << "文件不是 UTF-8 编码，读不出来：请在记事本里用“另存为”，编码选 UTF-8";
    QTest::newRow("decimals of 3 places")
        << QByteArray(R"({"sections": [{"decimals": 3}]})")
        << "line 1: section 1, decimals: must be a whole number from 1 to 2"
        << "第 1 行，第 1 节的“小数位数”（decimals）：要填 1 到 2 的整数";
    QTest::newRow("decimals in a chain")
        << QByteArray(R"({"sections": [{"terms": 3, "decimals": 1}]})")
        << "line 1: section 1, decimals: go with 2 terms only"
        << "第 1 行，第 1 节的“小数位数”（decimals）：小数题只能是两项（“项数”要是 2）";
    // 9.95 has 2 places where the section allows 1, and it is refused instead of being rounded.
    // The limit 999.9 is the usual 9999 counted in tenths.
    QTest::newRow("decimal operand of too many places")
        << QByteArray(R"({"sections": [{"decimals": 1, "operands": [0.1, 9.95]}]})")
        << "line 1: section 1, operands: must be [min, max] of numbers from 0 to 999.9 with at "
           "most 1 decimal places"
        << "第 1 行，第 1 节的“运算数的范围”（operands）：要写成 [最小, 最大]，都是 0 到 "
           "999.9、最多 1 位小数的数";
    QTest::newRow("decimal operand below 0")
        << QByteArray(R"({"sections": [{"decimals": 2, "operands": [-0.5, 1]}]})")
        << "line 1: section 1, operands: must be [min, max] of numbers"
        << "第 1 行，第 1 节的“运算数的范围”（operands）：要写成 [最小, 最大]";
    QTest::newRow("quotient places")
        << QByteArray(R"({"sections": [{"decimals": 1, "quotient_places": 4}]})")
        << "line 1: section 1, quotient_places: must be a whole number from 0 to 3"
        << "第 1 行，第 1 节的“商的小数位数”（quotient_places）：要填 0 到 3 的整数";
    QTest::newRow("remainder with decimals")
        << QByteArray(R"({"sections": [{"decimals": 1, "remainder": "some"}]})")
        << "line 1: section 1, remainder: must be \"none\" with decimals"
        << "第 1 行，第 1 节的“余数”（remainder）：小数除法没有余数";
    QTest::newRow("denominator of 1")
        << QByteArray(R"({"sections": [{"fractions": true, "denominators": [1, 12]}]})")
        << "line 1: section 1, denominators: must be whole numbers from 2 to 20"
        << "第 1 行，第 1 节的“分母范围”（denominators）：要填 2 到 20 的整数";
    QTest::newRow("fractions not true or false")
        << QByteArray(R"({"sections": [{"fractions": "yes"}]})")
        << "line 1: section 1, fractions: must be true or false"
        << "第 1 行，第 1 节的“分数”（fractions）：要写 true 或 false";
    QTest::newRow("unknown fraction answer")
        << QByteArray(R"({"sections": [{"fractions": true, "fraction_answer": "mixed number"}]})")
        << "line 1: section 1, fraction_answer: must be one of \"mixed\", \"improper\""
        << "第 1 行，第 1 节的“得数写成”（fraction_answer）：只能是 \"mixed\"、\"improper\" 之一";
    QTest::newRow("fractions as 竖式")
        << QByteArray(R"({"sections": [{"kind": "vertical", "fractions": true}]})")
        << "line 1: section 1, fractions: are written across"
        << "第 1 行，第 1 节的“分数”（fractions）：分数题横着写";
    // The section turns whole_operands on without giving operands, so it would be left with the
    // default range. With a range such as [1, 9] the same field is accepted, as
    // readsAndWritesFractions shows.
    QTest::newRow("whole operands up to 9999")
        << QByteArray(R"({"sections": [{"fractions": true, "whole_operands": true}]})")
        << "line 1: section 1, whole_operands: takes its whole numbers from operands"
        << "第 1 行，第 1 节的“整数与分数”（whole_operands）：整数取自“运算数的范围”";
    QTest::newRow("comparison of decimals and fractions at once")
        << QByteArray(R"({"sections": [{"kind": "compare", "decimals": 1, "fractions": true}]})")
        << "line 1: section 1, fractions: cannot go with decimals"
        << "第 1 行，第 1 节的“分数”（fractions）：比大小的数是小数或分数，不能两样都选";
    QTest::newRow("two problems of decimals compared")
        << QByteArray(
               R"({"sections": [{"kind": "compare", "sides": "problem-problem", "decimals": 1}]})")
        << "line 1: section 1, sides: must be \"problem-number\" or \"number-number\""
        << "第 1 行，第 1 "
           "节的“比大小的两边”（sides）：小数或分数比大小，两边要是“算式和数”或“两个数”";
    // The operands are given here so that the mistake of the row "whole operands up to 9999" does
    // not arise and the one about the two sides is reported. The two raw strings are joined by the
    // compiler into one JSON text.
    QTest::newRow("two fractions compared with whole operands")
        << QByteArray(R"({"sections": [{"kind": "compare", "sides": "number-number", )"
                      R"("fractions": true, "whole_operands": true, "operands": [1, 9]}]})")
        << "line 1: section 1, whole_operands: is for problems"
        << "第 1 行，第 1 节的“整数与分数”（whole_operands）：两个数比大小时两边都是分数";
}

// A mistake is refused with a message that says where it is, in the language asked for; in
// Chinese the field is named as the designer labels it.
void DesignFileTest::refusesMistakesNamingTheField()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    // The same text is read once for each language, so both messages are checked against the same
    // mistake.
    for (const auto& [language, message] : { std::pair { MessageLanguage::English, english },
             std::pair { MessageLanguage::Chinese, chinese } }) {
        try {
            ReadDesign(json, language);
            // QFAIL leaves the test function at once. It stands right after the call, so it is
            // reached only when ReadDesign did not throw.
            QFAIL("the design was accepted");
        } catch (const numora::Error& error) {
            // The message holds Chinese and signs such as ×, so its bytes must be decoded as UTF-8
            // before they are compared.
            const QString what = QString::fromUtf8(error.what());
            // A comparison of beginnings, since the rows give the message only as far as it
            // matters; what() is printed in full on failure.
            QVERIFY2(what.startsWith(message), qPrintable(what));
        }
    }
}

// The rows differ in bytes and in the signs they use, but must all give the same title, the same
// two operations and three problems with the same answers, so that one set of checks serves them.
void DesignFileTest::readsTextAsTeachersType_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("title");

    // Full-width signs stand in both the operations and the problems, and spaces of both widths
    // stand inside and around the problems.
    const QByteArray json = R"({"title": "练习", "sections": [{"operations": ["＋", "－"],
        "problems": ["１２＋５＝", "３　×　４＝", " 7 - 2 = "]}]})";
    QTest::newRow("UTF-8") << json << "练习";
    // Notepad's "UTF-8" puts a byte order mark first.
    QTest::newRow("UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + json << "练习";
    // An older Notepad saves "ANSI", GBK on a Chinese system.
    QTest::newRow("GBK") << QByteArray(R"({"title": ")") + "\xC1\xB7\xCF\xB0"
            + R"(", "sections": [{"operations": ["+", "-"], "problems": ["12+5=", "3*4=", "7-2="]}]})"
                         << "练习";
}

// Full-width signs and digits, as a Chinese input method types them, read as their ASCII forms,
// in any encoding a teacher's editor saves.
void DesignFileTest::readsTextAsTeachersType()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, title);
    // GB18030 contains GBK, and not every build of Qt can decode it. The skip has to come before
    // ReadDesign, which would throw on such a system, and it touches this row alone.
    if (QTest::currentDataTag() == QLatin1String("GBK") && !QStringDecoder("GB18030").isValid())
        QSKIP("this system cannot decode GB18030; such a file is refused, saying to save it as "
              "UTF-8");
    const Design design = ReadDesign(text);
    QCOMPARE(QString::fromStdString(design.title), title);
    QCOMPARE(design.sections.at(0).operations,
        (std::vector<Operation> { Operation::Add, Operation::Subtract }));
    const std::vector<std::string> listed = design.sections.at(0).listed;
    QCOMPARE(listed.size(), std::size_t(3));
    // The first problem is compared as text, which shows that full-width digits and signs are
    // stored as ASCII.
    QCOMPARE(QString::fromStdString(listed[0]), QStringLiteral("12+5="));
    // The other two are compared by answer, 3 × 4 = 12 and 7 - 2 = 5, because their spelling
    // differs between rows: one has × with spaces where another has a bare *.
    QVERIFY(ListedProblem(listed[1]).answer == 12);
    QVERIFY(ListedProblem(listed[2]).answer == 5);
}

// A paper number is a seed and a sheet. Sheet 1 is written as the bare seed, a JSON number; a
// later sheet needs the text form with a hyphen, as in "2024-3".
void DesignFileTest::keepsThePaperNumber_data()
{
    QTest::addColumn<std::optional<PaperNumber>>("paperNumber");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("none") << std::optional<PaperNumber>() << QByteArray();
    // The largest seed must appear with its digits written out, not in a shortened form with an
    // exponent.
    QTest::newRow("a seed") << std::optional(PaperNumber { 4294967295u, 1 })
                            << QByteArray("\"seed\": 4294967295");
    QTest::newRow("a later sheet")
        << std::optional(PaperNumber { 2024, 3 }) << QByteArray("\"seed\": \"2024-3\"");
}

// The 卷号 set when a design is saved comes back when it is read, so its sheets print again.
void DesignFileTest::keepsThePaperNumber()
{
    QFETCH(std::optional<PaperNumber>, paperNumber);
    QFETCH(QByteArray, written);
    const Design design { "口算", 0, { Section {} } };
    const QByteArray text = WriteDesign(design, paperNumber);
    // Checked in both directions: a number that was given must be in the file, and without one the
    // key must be absent.
    QCOMPARE(text.contains("\"seed\""), paperNumber.has_value());
    QVERIFY2(text.contains(written), text.constData());
    // ReadDesignFile is used here because ReadDesign returns the design without the paper number.
    const DesignFile read = ReadDesignFile(text);
    QVERIFY(read.design == design);
    QVERIFY(read.paperNumber == paperNumber);
}

void DesignFileTest::keepsTheHeaderFields_data()
{
    QTest::addColumn<QByteArray>("fields"); // as written in the file; empty for no "fields"
    QTest::addColumn<std::vector<HeaderField>>("read");
    // The expected fields come from a default Design and are not listed again, so this row follows
    // the default if it changes.
    const Design usual;
    QTest::newRow("left out: the usual five") << QByteArray() << usual.fields;
    // An empty list is a choice of its own, a header without fields, and must not be read as if
    // the key were left out.
    QTest::newRow("none") << QByteArray("[]") << std::vector<HeaderField> {};
    // The order differs from the one in which the error message lists the names, so sorting into a
    // fixed order would fail here.
    QTest::newRow("all seven, in the file's order")
        << QByteArray(R"(["家长签字", "学号", "姓名", "班级", "日期", "用时", "得分"])")
        << std::vector { HeaderField::ParentSignature, HeaderField::StudentNumber,
               HeaderField::Name, HeaderField::Class, HeaderField::Date, HeaderField::TimeTaken,
               HeaderField::Score };
    QTest::newRow("full-width spaces around") << QByteArray(
        R"(["　姓名", "得分 "])") << std::vector { HeaderField::Name, HeaderField::Score };
}

// The header's fields read in the file's order, and are written back only when they are not the
// usual ones, so that a design with the usual header is saved as before.
void DesignFileTest::keepsTheHeaderFields()
{
    QFETCH(QByteArray, fields);
    QFETCH(std::vector<HeaderField>, read);
    // An empty column leaves the key out altogether, while the text [] is put in as it stands and
    // gives "fields": [].
    const QByteArray json = fields.isEmpty() ? QByteArray(R"({"sections": [{}]})")
                                             : R"({"sections": [{}], "fields": )" + fields + "}";
    const Design design = ReadDesign(json);
    QVERIFY(design.fields == read);
    const QByteArray written = WriteDesign(design);
    // The empty list differs from the default and so has to be written; left out, it would read
    // back as the usual five.
    QCOMPARE(written.contains("\"fields\""), read != Design {}.fields);
    QVERIFY(ReadDesign(written) == design);
}

// The fraction fields read into the section's rules and are written back only where they differ
// from the defaults, so that a design without fractions is written as before.
void DesignFileTest::readsAndWritesFractions()
{
    // The first section gives operands because whole_operands takes its whole numbers from them.
    // The other two kinds work with fractions without "fractions": true, and the last relies on
    // the default denominators.
    const QByteArray json = R"({ "sections": [
        { "operations": ["×"], "operands": [1, 9], "fractions": true, "denominators": [3, 15],
          "same_denominator": true, "improper": true, "whole_operands": true,
          "fraction_answer": "improper" },
        { "kind": "reduce", "denominators": [4, 20] },
        { "kind": "common_denominator" } ] })";
    Section fractions;
    fractions.operations = { Operation::Multiply };
    fractions.operands = { { 1, 9 } };
    fractions.fractions = { true, { 3, 15 }, true, true, true, FractionAnswer::Improper };
    Section reduce;
    reduce.kind = ProblemKind::Reduce;
    // Only the denominators are set: a reduce section leaves the fractions switch at its default,
    // and reading must not turn it on because of the kind.
    reduce.fractions.denominators = { 4, 20 };
    Section common;
    common.kind = ProblemKind::CommonDenominator;
    const Design design = ReadDesign(json);
    // The JSON has neither title nor columns, so this also fixes what they read as: 口算练习 and 0.
    QVERIFY(design == (Design { "口算练习", 0, { fractions, reduce, common } }));

    QVERIFY(ReadDesign(WriteDesign(design)) == design);
    // The names are searched for without quotes, so they may not turn up as a value or as part of
    // another key either; on failure the name found is printed.
    const QByteArray plain = WriteDesign(Design { "口算练习", 0, { Section {} } });
    for (const char* field : { "fractions", "denominators", "same_denominator", "improper",
             "whole_operands", "fraction_answer" })
        QVERIFY2(!plain.contains(field), field);
}

// The tests need no window system, so the main function made here runs them without a GUI
// application. The .moc file is included after the class because a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(DesignFileTest)
#include "tst_design_file.moc"
