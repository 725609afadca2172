// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <QFrame>
#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The fields of one section of a design, each in a control of its own, with the buttons that
// remove it or move it up or down among the sections.
class SectionEditor : public QFrame
{
    Q_OBJECT

public:
    explicit SectionEditor(QWidget* parent = nullptr);

    /// The section's place among the sections, from 1, shown in its title.
    void setNumber(int number);
    /// Fills the controls with `section`; this is not a change by the teacher.
    void setSection(const numora::worksheet::Section& section);
    /// The section as the controls hold it. Throws numora::Error when a range cannot be read.
    numora::worksheet::Section section() const;

    /// The controls in reading order, for the window's Tab order.
    QList<QWidget*> focusOrder() const;

    /// Marks the section as the one the design cannot be composed for: its frame drawn in red.
    void setRefused(bool refused);
    bool isRefused() const { return m_refused; }

signals:
    /// The teacher changed a field.
    void changed();
    void removeRequested();
    void moveUpRequested();
    void moveDownRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void notifyChange();
    void enableRules();

    bool m_filling = false;
    bool m_refused = false;
    QLabel* m_title = nullptr;
    QLineEdit* m_heading = nullptr;
    QComboBox* m_kind = nullptr;
    QSpinBox* m_count = nullptr;
    std::array<QCheckBox*, 4> m_operations {}; // in the order of Operation
    QComboBox* m_terms = nullptr;
    QLineEdit* m_operands = nullptr;
    QSpinBox* m_step = nullptr;
    QLineEdit* m_result = nullptr;
    QComboBox* m_carry = nullptr;
    QComboBox* m_borrow = nullptr;
    QComboBox* m_remainder = nullptr;
    QCheckBox* m_avoidTrivial = nullptr;
    std::array<QSpinBox*, 4> m_weights {}; // in the order of Operation
    QComboBox* m_sides = nullptr;
    QLineEdit* m_listed = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
    QPushButton* m_remove = nullptr;
    QComboBox* m_brackets = nullptr;
    QComboBox* m_decimals = nullptr;
    QSpinBox* m_quotientPlaces = nullptr;
    // Fractions: 分数 for the result and blank kinds, the denominators for 约分 and 通分 too.
    QCheckBox* m_fractions = nullptr;
    QLineEdit* m_denominators = nullptr;
    QCheckBox* m_sameDenominator = nullptr;
    QCheckBox* m_improper = nullptr;
    QCheckBox* m_wholeOperands = nullptr;
    QComboBox* m_fractionAnswer = nullptr;
};
