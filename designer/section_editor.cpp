// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/section_editor.h"

#include "core/error.h"
#include "core/worksheet_limits.h"
#include "designer/range_text.h"
#include "designer/typed_spin_box.h"
#include "designer/wheel_needs_focus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using numora::worksheet::BracketRule;
using numora::worksheet::ColumnRule;
using numora::worksheet::CompareSides;
using numora::worksheet::FractionAnswer;
using numora::worksheet::Operation;
using numora::worksheet::ProblemKind;
using numora::worksheet::RemainderRule;
namespace limits = numora::worksheet::limits;

// The frame of a refused section, in the red of the window's warning.
const QColor RefusedFrame(0xb0, 0, 0);
// The pen is centred on the line it draws, so paintEvent() moves its rectangle in by half of this
// width, 3 / 2 = 1, to keep the whole stroke inside the widget.
constexpr int RefusedFrameWidth = 3;

// One operation's tick box and weight box share a row: the sign is shown on both, and the two
// names are their accessible names. The texts are UTF-8 and go through QString::fromUtf8().
struct OperationBox
{
    Operation operation;
    const char* sign;
    const char* name;
    const char* weightName;
};

// A row's index is the link between this table, m_operations and m_weights, so the number of rows
// must match those arrays. The row order is also the order in which section() writes the
// operations and the mix, whatever order the section given to setSection() had.
constexpr std::array<OperationBox, 4> OperationBoxes { {
    { Operation::Add, "+", "运算：加", "比例：加" },
    { Operation::Subtract, "-", "运算：减", "比例：减" },
    { Operation::Multiply, "×", "运算：乘", "比例：乘" },
    { Operation::Divide, "÷", "运算：除", "比例：除" },
} };

// A combo box's choices carry their values; the order shown is the teacher's, not the enum's.
template <typename Enum>
QComboBox* Choices(
    QWidget* parent, const QString& name, std::initializer_list<std::pair<QString, Enum>> items)
{
    // Each entry keeps its value as user data, which Choose() searches and Chosen() reads back;
    // neither depends on an entry's text or position, so entries can be reworded or reordered
    // freely.
    auto* box = new QComboBox(parent);
    for (const auto& [text, value] : items)
        box->addItem(text, QVariant::fromValue(value));
    box->setAccessibleName(name);
    box->setToolTip(name);
    WheelNeedsFocus::apply(box);
    return box;
}

// Enum must be the type the box was filled with in Choices(). With no current entry the data is an
// invalid QVariant, and the result is a value-initialized Enum: 0 for the int boxes.
template <typename Enum> Enum Chosen(const QComboBox* box)
{
    return box->currentData().value<Enum>();
}

// A value that no entry carries makes findData() return -1, which leaves the box without a current
// entry. setSection() therefore maps the number of terms to an offered one before it calls this.
template <typename Enum> void Choose(QComboBox* box, Enum value)
{
    box->setCurrentIndex(box->findData(QVariant::fromValue(value)));
}

// QSpinBox clamps to the range on setValue(): a section filled in with a number above max shows
// max, and section() then reads max back.
QSpinBox* Number(QWidget* parent, const QString& name, int min, int max)
{
    auto* box = new TypedSpinBox(parent);
    box->setRange(min, max);
    box->setAccessibleName(name);
    box->setToolTip(name);
    WheelNeedsFocus::apply(box);
    return box;
}

QLineEdit* Text(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setAccessibleName(name);
    box->setToolTip(name);
    return box;
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    // In a QDialog, Enter pressed in another control can click an auto-default button; these
    // buttons move and delete sections, so they opt out.
    button->setAutoDefault(false);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // As narrow as its two characters need when the section is short of room, rather than the
    // style's usual width of a button, which would push the section's right edge out of sight.
    const int em = button->fontMetrics().height();
    // One font height is added for the padding: a text 24 pixels wide in a font 16 pixels high
    // gives a minimum of 40.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + em);
    return button;
}

// The places of a section's decimal operands as the 小数位数 box offers them: none, all alike, or
// one for each of two operands (21: the first two places, the second one).
std::vector<int> DecimalsOf(int choice)
{
    // No list at all stands for whole numbers; setSection() and section() both test for an empty
    // list to choose how the operands' ranges are written and read.
    if (choice == 0)
        return {};
    // A single digit is one entry for the operands alike: 2 gives { 2 }.
    if (choice < 10)
        return { choice };
    // Two digits are split into the first and the second operand's places: 21 gives { 2, 1 } and
    // 12 gives { 1, 2 }.
    return { choice / 10, choice % 10 };
}

// The way back from DecimalsOf(): {} gives 0, { 2 } gives 2 and { 2, 1 } gives 21. Two equal
// places fold into one digit, so { 1, 1 } gives 1 and is read back as { 1 }. Of a longer list, the
// first and last entries alone count.
int DecimalsChoice(const std::vector<int>& decimals)
{
    // Tested first because front() and back() below need at least one entry.
    if (decimals.empty())
        return 0;
    if (decimals.size() == 1 || decimals.front() == decimals.back())
        return decimals.front();
    return decimals.front() * 10 + decimals.back();
}

QLabel* Caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    // The buddy ties the label to its control for screen readers; a label can have one buddy.
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Creates the controls, lays them out, connects them and fills them with a default section, in
// that order. enableRules() touches nearly all the controls, so they must exist before a connected
// signal or setSection() can reach it.
SectionEditor::SectionEditor(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    m_title = new QLabel(this);
    m_heading = Text(this, QStringLiteral("小标题"));
    m_heading->setPlaceholderText(QStringLiteral("小标题，如“一、口算”"));
    m_kind = Choices<ProblemKind>(this, QStringLiteral("题型"),
        { { QStringLiteral("口算"), ProblemKind::Result },
            { QStringLiteral("填空"), ProblemKind::Blank },
            { QStringLiteral("竖式"), ProblemKind::Vertical },
            { QStringLiteral("比大小"), ProblemKind::Compare },
            { QStringLiteral("脱式计算"), ProblemKind::Stepwise },
            { QStringLiteral("约分"), ProblemKind::Reduce },
            { QStringLiteral("通分"), ProblemKind::CommonDenominator } });
    // These limits are enforced by the box itself, so section() takes the count without a further
    // check.
    m_count = Number(this, QStringLiteral("题数"), limits::SmallestCount, limits::LargestCount);
    m_moveUp = Button(this, QStringLiteral("上移"), QStringLiteral("上移这一节"));
    m_moveDown = Button(this, QStringLiteral("下移"), QStringLiteral("下移这一节"));
    m_remove = Button(this, QStringLiteral("删除"), QStringLiteral("删除这一节"));

    auto* operations = new QHBoxLayout;
    operations->setSpacing(2);
    // The box at index i belongs to row i of OperationBoxes; the later loops over the table rely
    // on it.
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i) {
        m_operations[i] = new QCheckBox(QString::fromUtf8(OperationBoxes[i].sign), this);
        m_operations[i]->setAccessibleName(QString::fromUtf8(OperationBoxes[i].name));
        m_operations[i]->setToolTip(QString::fromUtf8(OperationBoxes[i].name));
        operations->addWidget(m_operations[i]);
    }
    // The value is the number of operands, not of operations: a problem of three numbers has two
    // signs.
    m_terms = Choices<int>(this, QStringLiteral("项数"),
        { { QStringLiteral("两个数"), 2 }, { QStringLiteral("三个数（连算）"), 3 },
            { QStringLiteral("四个数"), 4 } });
    // The labels tell how the rule is used here: Some is offered as brackets in every problem, Any
    // as brackets in half of them, and None as no brackets.
    m_brackets = Choices<BracketRule>(this, QStringLiteral("括号"),
        { { QStringLiteral("不带括号"), BracketRule::None },
            { QStringLiteral("都带括号"), BracketRule::Some },
            { QStringLiteral("一半带括号"), BracketRule::Any } });
    m_operands = Text(this, QStringLiteral("运算数的范围"));
    m_operands->setPlaceholderText(QStringLiteral("1-9，或每个数一个：2-89, 2-9"));
    // The smallest step is 1, which restricts nothing, since every whole number is a multiple of
    // 1.
    m_step = Number(this, QStringLiteral("都是几的倍数"), 1, limits::LargestOperand);
    m_result = Text(this, QStringLiteral("得数范围"));
    m_carry = Choices<ColumnRule>(this, QStringLiteral("进位"),
        { { QStringLiteral("进位不限"), ColumnRule::Any },
            { QStringLiteral("不进位"), ColumnRule::None },
            { QStringLiteral("要进位"), ColumnRule::Some } });
    m_borrow = Choices<ColumnRule>(this, QStringLiteral("退位"),
        { { QStringLiteral("退位不限"), ColumnRule::Any },
            { QStringLiteral("不退位"), ColumnRule::None },
            { QStringLiteral("要退位"), ColumnRule::Some } });
    // None is offered as exact division, Some as division that leaves a remainder, and Any as
    // either.
    m_remainder = Choices<RemainderRule>(this, QStringLiteral("余数"),
        { { QStringLiteral("整除"), RemainderRule::None },
            { QStringLiteral("有余数"), RemainderRule::Some },
            { QStringLiteral("余数不限"), RemainderRule::Any } });
    m_avoidTrivial = new QCheckBox(QStringLiteral("避开 +0、×1 等"), this);
    m_avoidTrivial->setAccessibleName(QStringLiteral("避开简单题"));
    m_avoidTrivial->setToolTip(QStringLiteral("不出 +0、-0、×0、×1、÷1 和 a-a"));

    // How many of the problems each operation takes, relative to the others: all 1 is equal
    // shares, and writes no mix.
    auto* weights = new QHBoxLayout;
    weights->setSpacing(2);
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i) {
        // A weight starts at 1, so a ticked operation cannot be given a share of nothing; leaving
        // an operation out is done with its tick box.
        m_weights[i] = Number(
            this, QString::fromUtf8(OperationBoxes[i].weightName), 1, limits::LargestWeight);
        // The prefix is for display, as in "+ 3"; value() still gives the plain number.
        m_weights[i]->setPrefix(QString::fromUtf8(OperationBoxes[i].sign) + QLatin1Char(' '));
        weights->addWidget(m_weights[i]);
    }
    m_sides = Choices<CompareSides>(this, QStringLiteral("比大小的两边"),
        { { QStringLiteral("算式和数，如 35+8○42"), CompareSides::ProblemNumber },
            { QStringLiteral("两边都是算式"), CompareSides::ProblemProblem },
            { QStringLiteral("两个数，如 35○53"), CompareSides::NumberNumber } });
    // Its longest choice must not widen the section beyond the window's column.
    m_sides->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the box asks for room for six characters and not for its longest
    // entry.
    m_sides->setMinimumContentsLength(6);
    // The values are the codes that DecimalsOf() takes apart: 0 for whole numbers, one digit for
    // places all alike, two digits for one place count per operand.
    m_decimals = Choices<int>(this, QStringLiteral("小数位数"),
        { { QStringLiteral("整数"), 0 }, { QStringLiteral("一位小数"), 1 },
            { QStringLiteral("两位小数"), 2 }, { QStringLiteral("两位小数和一位小数"), 21 },
            { QStringLiteral("一位小数和两位小数"), 12 } });
    m_quotientPlaces
        = Number(this, QStringLiteral("商的小数位数"), 0, limits::LargestQuotientPlaces);
    // Replaces the tooltip that Number() set to the plain name; the accessible name stays the
    // short one.
    m_quotientPlaces->setToolTip(QStringLiteral("小数除法：商最多几位小数，除尽"));

    m_listed = Text(this, QStringLiteral("列出的题"));
    m_listed->setPlaceholderText(QStringLiteral("列出的题，如 12+5=, 10÷13=；有则只出这些"));

    m_fractions = new QCheckBox(QStringLiteral("分数"), this);
    m_fractions->setAccessibleName(QStringLiteral("分数"));
    m_fractions->setToolTip(QStringLiteral("口算、填空和比大小出分数题（约分、通分总是分数）"));
    m_denominators = Text(this, QStringLiteral("分母范围"));
    m_denominators->setPlaceholderText(QStringLiteral("2-12"));
    m_sameDenominator = new QCheckBox(QStringLiteral("同分母"), this);
    m_sameDenominator->setAccessibleName(QStringLiteral("同分母"));
    m_sameDenominator->setToolTip(QStringLiteral("同分母，否则异分母"));
    m_improper = new QCheckBox(QStringLiteral("假分数"), this);
    m_improper->setAccessibleName(QStringLiteral("假分数"));
    m_improper->setToolTip(QStringLiteral("题里可以有假分数"));
    m_wholeOperands = new QCheckBox(QStringLiteral("整数与分数"), this);
    m_wholeOperands->setAccessibleName(QStringLiteral("整数与分数"));
    // The limit is put into the text from the constant, so the tooltip follows a change of it.
    m_wholeOperands->setToolTip(QStringLiteral("一个数可以是整数，取自“数”的范围（最大 %1）")
                                    .arg(limits::LargestWholeAmongFractions));
    m_fractionAnswer = Choices<FractionAnswer>(this, QStringLiteral("得数写成"),
        { { QStringLiteral("带分数"), FractionAnswer::Mixed },
            { QStringLiteral("假分数得数"), FractionAnswer::Improper } });

    // Constructed with this widget, the grid becomes its layout. The controls are children of this
    // widget already, so adding them sets their places and not their owner.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // Row by row in reading order, which is also the Tab order (focusOrder).
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(m_heading, 0, 1, 1, 3);
    grid->addWidget(m_kind, 0, 4, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("运算"), this), 1, 0);
    grid->addLayout(operations, 1, 1);
    grid->addWidget(m_terms, 1, 2, 1, 2);
    grid->addWidget(Caption(this, QStringLiteral("题数"), m_count), 1, 4, Qt::AlignRight);
    grid->addWidget(m_count, 1, 5);

    grid->addWidget(Caption(this, QStringLiteral("数"), m_operands), 2, 0);
    grid->addWidget(m_operands, 2, 1);
    grid->addWidget(Caption(this, QStringLiteral("倍数"), m_step), 2, 2, Qt::AlignRight);
    grid->addWidget(m_step, 2, 3);
    grid->addWidget(Caption(this, QStringLiteral("得数"), m_result), 2, 4, Qt::AlignRight);
    grid->addWidget(m_result, 2, 5);

    grid->addWidget(m_carry, 3, 0, 1, 2);
    grid->addWidget(m_borrow, 3, 2, 1, 2);
    grid->addWidget(m_remainder, 3, 4, 1, 2);

    grid->addWidget(m_avoidTrivial, 4, 0, 1, 2);
    grid->addWidget(m_brackets, 4, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_moveUp);
    buttons->addWidget(m_moveDown);
    buttons->addWidget(m_remove);
    grid->addLayout(buttons, 4, 4, 1, 2);
    // One caption serves all four weight boxes, so its buddy is the first of them.
    grid->addWidget(Caption(this, QStringLiteral("比例"), m_weights[0]), 5, 0);
    grid->addLayout(weights, 5, 1, 1, 3);
    grid->addWidget(m_sides, 5, 4, 1, 2);
    grid->addWidget(Caption(this, QStringLiteral("小数"), m_decimals), 6, 0);
    grid->addWidget(m_decimals, 6, 1);
    grid->addWidget(Caption(this, QStringLiteral("商的小数位数"), m_quotientPlaces), 6, 2, 1, 2,
        Qt::AlignRight);
    grid->addWidget(m_quotientPlaces, 6, 4);

    // Two rows, so that the section stays as narrow as its other rows.
    grid->addWidget(m_fractions, 7, 0);
    grid->addWidget(Caption(this, QStringLiteral("分母"), m_denominators), 7, 2, Qt::AlignRight);
    grid->addWidget(m_denominators, 7, 3);
    grid->addWidget(m_fractionAnswer, 7, 4, 1, 2);
    auto* fractions = new QHBoxLayout;
    fractions->addWidget(m_sameDenominator);
    fractions->addWidget(m_improper);
    fractions->addWidget(m_wholeOperands);
    fractions->addStretch();
    grid->addLayout(fractions, 8, 1, 1, 5);
    grid->addWidget(m_listed, 9, 0, 1, 6);
    // Spare width goes to columns 1 and 5 in the proportion 2 to 1; they hold the operands' and
    // the result's text boxes.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(5, 1);

    // textEdited comes from typing and not from setText(), so filling these boxes does not signal
    // a change.
    for (QLineEdit* box : { m_heading, m_operands, m_result, m_listed, m_denominators })
        connect(box, &QLineEdit::textEdited, this, &SectionEditor::notifyChange);
    // These signals, like those of the spin boxes and tick boxes below, also come when code sets a
    // value; m_filling is what keeps setSection() from being reported as the teacher's change.
    for (QComboBox* box : { m_kind, m_terms, m_carry, m_borrow, m_remainder, m_sides, m_brackets,
             m_decimals, m_fractionAnswer })
        connect(box, &QComboBox::currentIndexChanged, this, &SectionEditor::notifyChange);
    for (QSpinBox* box : { m_count, m_step, m_quotientPlaces })
        connect(box, &QSpinBox::valueChanged, this, &SectionEditor::notifyChange);
    for (QSpinBox* box : m_weights)
        connect(box, &QSpinBox::valueChanged, this, &SectionEditor::notifyChange);
    // A tick changes the section and also decides whether that operation's weight box is in use,
    // hence two connections.
    for (QCheckBox* box : m_operations) {
        connect(box, &QCheckBox::toggled, this, &SectionEditor::notifyChange);
        connect(box, &QCheckBox::toggled, this, &SectionEditor::enableRules);
    }
    // The kind decides whether the comparison's sides and the remainder rule can be used.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &SectionEditor::enableRules);
    for (QCheckBox* box :
        { m_avoidTrivial, m_fractions, m_sameDenominator, m_improper, m_wholeOperands })
        connect(box, &QCheckBox::toggled, this, &SectionEditor::notifyChange);
    // textChanged, unlike textEdited, also follows setText(), so the rules are put in or out of
    // use however the list is filled.
    connect(m_listed, &QLineEdit::textChanged, this, &SectionEditor::enableRules);
    // The three requests are passed on as signals, because the editor does not know its
    // neighbours; WorksheetDesigner owns the order and does the moving and removing.
    connect(m_moveUp, &QPushButton::clicked, this, &SectionEditor::moveUpRequested);
    connect(m_moveDown, &QPushButton::clicked, this, &SectionEditor::moveDownRequested);
    connect(m_remove, &QPushButton::clicked, this, &SectionEditor::removeRequested);

    // Gives each control a value from a default Section and sets the enabled states. changed() is
    // not emitted, as m_filling is set meanwhile.
    setSection({});
}

void SectionEditor::setNumber(int number)
{
    m_title->setText(QStringLiteral("第 %1 节").arg(number));
    // The title doubles as the frame's accessible name, so that the same controls in several
    // sections can be told apart by a screen reader.
    setAccessibleName(m_title->text());
}

void SectionEditor::setSection(const numora::worksheet::Section& section)
{
    // Combo boxes, spin boxes and tick boxes signal changes made by code too; while this is set,
    // notifyChange() drops them. It must stay set until the last control is filled.
    m_filling = true;
    m_heading->setText(QString::fromStdString(section.heading));
    Choose(m_kind, section.kind);
    m_count->setValue(section.count);
    // Membership alone counts here; the order of section.operations is not kept.
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i)
        m_operations[i]->setChecked(
            std::ranges::find(section.operations, OperationBoxes[i].operation)
            != section.operations.end());
    // Values that the box does not offer, such as 0 or 5, show as two numbers; passed on as they
    // are, they would leave the box without a current entry.
    Choose(m_terms, section.terms == 3 || section.terms == 4 ? section.terms : 2);
    Choose(m_brackets, section.brackets);
    // Decimal operands are written with their places, whole ones without. section() picks the
    // matching reader from the same choice, so this text and m_decimals must be filled from the
    // same section.
    m_operands->setText(section.decimals.empty()
            ? range_text::Write(section.operands)
            : range_text::WriteDecimals(section.operands, section.decimals));
    Choose(m_decimals, DecimalsChoice(section.decimals));
    m_quotientPlaces->setValue(section.quotientPlaces);
    m_step->setValue(section.step);
    // Write() takes a list of ranges, so the single result range is wrapped in one; section()
    // accepts exactly one range back.
    m_result->setText(range_text::Write({ section.result }));
    Choose(m_carry, section.carry);
    Choose(m_borrow, section.borrow);
    Choose(m_remainder, section.remainder);
    m_avoidTrivial->setChecked(section.avoidTrivial);
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i) {
        // An operation that the mix does not name shows 1, the weight of an equal share: a mix
        // with just Add at 3 fills the boxes with 3, 1, 1, 1.
        const auto weighed = std::ranges::find(section.mix, OperationBoxes[i].operation,
            &numora::worksheet::OperationWeight::operation);
        m_weights[i]->setValue(weighed == section.mix.end() ? 1 : weighed->weight);
    }
    Choose(m_sides, section.sides);
    // Joined with a comma and a space, both of which section() takes as separators, so the list
    // comes apart into the same problems as long as none contains a separator itself.
    QStringList listed;
    for (const std::string& problem : section.listed)
        listed.append(QString::fromStdString(problem));
    m_listed->setText(listed.join(QStringLiteral(", ")));
    m_fractions->setChecked(section.fractions.enabled);
    m_denominators->setText(range_text::Write({ section.fractions.denominators }));
    m_sameDenominator->setChecked(section.fractions.sameDenominator);
    m_improper->setChecked(section.fractions.improper);
    m_wholeOperands->setChecked(section.fractions.wholeOperands);
    Choose(m_fractionAnswer, section.fractions.answer);
    // Called outright because controls signal when their value changes, and a section equal to the
    // one shown would change nothing.
    enableRules();
    m_filling = false;
}

// Builds the section from the controls, disabled ones included: a range text that cannot be read
// is refused even while its box is out of use. Each range is read in a try block of its own, which
// puts the box's name before the mistake.
numora::worksheet::Section SectionEditor::section() const
{
    numora::worksheet::Section section;
    section.heading = m_heading->text().toStdString();
    section.kind = Chosen<ProblemKind>(m_kind);
    section.count = m_count->value();
    // Starts from none, whatever a default Section holds, so that the ticked operations alone are
    // listed.
    section.operations.clear();
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i) {
        if (m_operations[i]->isChecked())
            section.operations.push_back(OperationBoxes[i].operation);
    }
    section.terms = Chosen<int>(m_terms);
    // The places are needed first, as they decide which reader takes the operands' text.
    try {
        section.decimals = DecimalsOf(Chosen<int>(m_decimals));
        section.operands = section.decimals.empty()
            ? range_text::Read(m_operands->text(), limits::LargestOperand)
            : range_text::ReadDecimals(m_operands->text(), section.decimals);
    } catch (const numora::Error& mistake) {
        // The reader's message does not say which box it is about, so the box's name is put in
        // front. WorksheetDesigner::design() adds the section's number before that, as in 第 2
        // 节：运算数：….
        throw numora::Error(std::string("运算数：") + mistake.what());
    }
    section.step = m_step->value();
    try {
        const auto result = range_text::Read(m_result->text(), limits::LargestResult);
        // The reader can return several ranges, but a result has one. Thrown inside the try block,
        // this message gets the prefix 得数： as well.
        if (result.size() != 1)
            throw numora::Error("只写一个范围，如 0-20");
        section.result = result.front();
    } catch (const numora::Error& mistake) {
        throw numora::Error(std::string("得数：") + mistake.what());
    }
    section.carry = Chosen<ColumnRule>(m_carry);
    section.borrow = Chosen<ColumnRule>(m_borrow);
    section.remainder = Chosen<RemainderRule>(m_remainder);
    section.avoidTrivial = m_avoidTrivial->isChecked();
    // Weights only where they differ from equal shares, so that a design without a mix keeps
    // none.
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i) {
        // The weight of an operation that is not ticked stays in its box but is left out of the
        // mix.
        if (m_operations[i]->isChecked())
            section.mix.push_back({ OperationBoxes[i].operation, m_weights[i]->value() });
    }
    // Weights of 1 and 1 are dropped, while 3 and 1 are both kept. Weights of 2 and 2 are kept as
    // well, though their shares are equal. With no operation ticked the mix is empty and stays so.
    if (std::ranges::all_of(section.mix, [](const auto& weight) { return weight.weight == 1; }))
        section.mix.clear();
    section.sides = Chosen<CompareSides>(m_sides);
    section.brackets = Chosen<BracketRule>(m_brackets);
    section.quotientPlaces = m_quotientPlaces->value();
    // One or more commas, semicolons, enumeration commas or white space part two problems, so
    // 12+5=, 10÷13= gives two. A space parts them too: a problem must be written without spaces
    // inside. The expression is built once and kept.
    static const QRegularExpression separators(QStringLiteral("[,，;；、\\s]+"));
    for (const QString& problem : m_listed->text().split(separators, Qt::SkipEmptyParts))
        section.listed.push_back(problem.toStdString());
    section.fractions.enabled = m_fractions->isChecked();
    try {
        const auto denominators
            = range_text::Read(m_denominators->text(), limits::LargestDenominator);
        // The number of ranges is checked before front() is used, which needs at least one.
        if (denominators.size() != 1)
            throw numora::Error("只写一个范围，如 2-12");
        // The reader is given the upper limit alone, so the lower one is checked here.
        if (denominators.front().min < limits::SmallestDenominator)
            throw numora::Error("分母最小是 " + std::to_string(limits::SmallestDenominator));
        section.fractions.denominators = denominators.front();
    } catch (const numora::Error& mistake) {
        throw numora::Error(std::string("分母：") + mistake.what());
    }
    section.fractions.sameDenominator = m_sameDenominator->isChecked();
    section.fractions.improper = m_improper->isChecked();
    section.fractions.wholeOperands = m_wholeOperands->isChecked();
    section.fractions.answer = Chosen<FractionAnswer>(m_fractionAnswer);
    return section;
}

// WorksheetDesigner chains these into the window's Tab order, and removeSection() focuses the
// first of them, so the heading should stay in front. A control added to the section has to be
// added here too.
QList<QWidget*> SectionEditor::focusOrder() const
{
    QList<QWidget*> order { m_heading, m_kind };
    for (QCheckBox* box : m_operations)
        order.append(box);
    order << m_terms << m_count << m_operands << m_step << m_result << m_carry << m_borrow
          << m_remainder << m_avoidTrivial << m_brackets << m_moveUp << m_moveDown << m_remove;
    for (QSpinBox* box : m_weights)
        order.append(box);
    order << m_sides << m_decimals << m_quotientPlaces << m_fractions << m_denominators
          << m_sameDenominator << m_improper << m_wholeOperands << m_fractionAnswer << m_listed;
    return order;
}

void SectionEditor::setRefused(bool refused)
{
    // The preview calls this for every section each time it is updated; an unchanged state needs
    // no repaint.
    if (refused == m_refused)
        return;
    m_refused = refused;
    // Says in words what the red frame shows, for a teacher using a screen reader.
    setAccessibleDescription(refused ? QStringLiteral("这一节有问题") : QString());
    update();
}

void SectionEditor::paintEvent(QPaintEvent* event)
{
    // The panel's own frame is painted first, so that the red one lies on top of it.
    QFrame::paintEvent(event);
    if (!m_refused)
        return;
    QPainter painter(this);
    painter.setPen(QPen(RefusedFrame, RefusedFrameWidth));
    const int inset = RefusedFrameWidth / 2;
    // drawRect() puts the right and bottom lines one pixel beyond the rectangle's last, hence the
    // extra 1. In a section 100 pixels wide the lines are centred on columns 1 and 98, and the
    // 3-pixel pen covers 0 to 2 and 97 to 99.
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

// Derives the enabled states from three things: whether problems are listed, which operations are
// ticked and which kind is chosen. The heading and the list itself stay usable, so that the list
// can be emptied again.
void SectionEditor::enableRules()
{
    // A section that lists its problems draws none: its rules stay as they were, out of use.
    const bool drawn = m_listed->text().trimmed().isEmpty();
    // The remainder box is switched with the rest here and narrowed by the last statement, so that
    // statement must come after this loop.
    for (QWidget* rule : std::initializer_list<QWidget*> { m_kind, m_count, m_terms, m_operands,
             m_step, m_result, m_carry, m_borrow, m_remainder, m_avoidTrivial, m_brackets,
             m_decimals, m_quotientPlaces, m_fractions, m_denominators, m_sameDenominator,
             m_improper, m_wholeOperands, m_fractionAnswer })
        rule->setEnabled(drawn);
    for (QCheckBox* box : m_operations)
        box->setEnabled(drawn);
    // A weight for each chosen operation; the sides for a comparison only.
    for (std::size_t i = 0; i < OperationBoxes.size(); ++i)
        m_weights[i]->setEnabled(drawn && m_operations[i]->isChecked());
    // The kind box keeps its value while disabled, so this can be read in either state.
    const bool comparing = Chosen<ProblemKind>(m_kind) == ProblemKind::Compare;
    m_sides->setEnabled(drawn && comparing);
    // A side of a comparison is one value: its divisions are exact whatever the remainder says.
    m_remainder->setEnabled(drawn && !comparing);
}

// The single gate through which the controls' signals become changed(); a new control should be
// connected to this and not to the signal.
void SectionEditor::notifyChange()
{
    if (!m_filling)
        emit changed();
}
