#pragma once

#include "core/settings.h"
#include "sheet/sheet_actions.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class Dialogs;
class IndicatorPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace numora {
class RandomSource;
}

// The main window: the practice sheet of 30 rows, the settings and the buttons. It is also the
// live view of the settings that the sheet and the game read at each use.
class TForm1 : public QWidget, public numora::SettingsView
{
    Q_OBJECT

public:
    TForm1(numora::RandomSource& random, Dialogs& dialogs, std::string decimalSeparator,
        QWidget* parent = nullptr);

    /// What "轻松一课" runs; a failure it throws is reported like any other.
    void setGameStarter(std::function<void()> startGame) { m_startGame = std::move(startGame); }

    std::string text(numora::Setting setting) const override;
    bool isSelected(numora::Mode mode) const override;

    void Button1Click();
    void Button2Click();
    void Button4Click();
    /// The key filter of every box: returns whether the typed character reaches the box.
    bool Edit1KeyPress(QChar& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createRows();
    void createOtherControls();
    void setTabOrder();
    void nameAnswerBox(int row);
    void FormCreate();
    QLineEdit* settingBox(numora::Setting setting) const;

    numora::RandomSource& m_random;
    Dialogs& m_dialogs;
    std::string m_decimalSeparator;
    std::function<void()> m_startGame;
    bool m_centredByFrame = false;

    std::array<QLabel*, sheet_actions::RowCount> m_problemLabels {};
    std::array<QLineEdit*, sheet_actions::RowCount> m_answerBoxes {};
    std::array<IndicatorPanel*, sheet_actions::RowCount> m_panels {};
    std::array<QLineEdit*, numora::SettingCount> m_settingBoxes {}; // in the order of Setting
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_button4 = nullptr;
    QRadioButton* m_radioButton1 = nullptr;
    QRadioButton* m_radioButton2 = nullptr;
};
