// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/after_first_paint.h"
#include "app/application_title.h"
#include "app/decimal_separator.h"
#include "app/message_box_dialogs.h"
#include "app/plain_buttons_style.h"
#include "app/qt_translations.h"
#include "app/window_font.h"
#include "app/window_icon.h"
#include "app/x11_pixels.h"
#include "core/core.h"
#include "designer/mistakes_design.h"
#include "designer/system_design_file_dialogs.h"
#include "designer/worksheet_designer.h"
#include "game/tform2.h"
#include "sheet/sheet_layout.h"
#include "sheet/tform1.h"
#include "worksheet/system_print_dialogs.h"
#include "worksheet/worksheet_command.h"
#ifdef NUMORA_GRADING
#include "grading/grade_entry.h"
#include "marking/marking_window.h"
#include "marking/system_marking_dialogs.h"
#endif

#include <QApplication>
#include <QRandomGenerator>

#include <memory>
#include <optional>

int main(int argc, char* argv[])
{
#ifdef NUMORA_GRADING
    if (IsGradeCommandLine(argc, argv))
        return RunGradeCommand(argc, argv);
#endif
    // Arguments of the program's own write worksheets from the command line; without any, or
    // with Qt's own options alone, the window opens.
    if (IsWorksheetCommandLine(argc, argv))
        return RunWorksheetCommand(argc, argv);

    SendPixelsOverXConnection();
    QApplication application(argc, argv);
    const QString title = ApplicationTitle(QApplication::applicationFilePath());
    QApplication::setApplicationName(title);
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMORA_APP_ID));
    QApplication::setStyle(new PlainButtonsStyle);
    // Before any window: the texts take their glyphs from the font the program carries rather
    // than from a search through the system's fonts.
    LoadCarriedFont();

    numora::ClockSeededRandom random;
    MessageBoxDialogs dialogs(title);
    const std::string decimalSeparator = DecimalSeparator();

    // The main window comes first and owns the game window, which stays in front of it and has
    // no task-bar button of its own. The game window is made, hidden, once the main window has
    // painted, which need not wait for it; a game started before then makes it at once.
    // Its boxes lay their empty text out in the application font while they are made, before they
    // take the window's: made under the window's font, they load no other font.
    const QFont platformFont = QApplication::font();
    QApplication::setFont(WindowFont(sheet_layout::WindowFontPixels));
    TForm1 form1(random, dialogs, decimalSeparator);
    QApplication::setFont(platformFont);
    // A message box measures its title in the font of this class: the windows' font, loaded
    // already, rather than the platform's, which the first box would load for it.
    QApplication::setFont(WindowFont(sheet_layout::WindowFontPixels), "QMdiSubWindowTitleBar");
    std::unique_ptr<TForm2> form2;
    const auto gameWindow = [&]() -> TForm2& {
        if (!form2)
            form2 = std::make_unique<TForm2>(&form1, form1, random, dialogs, decimalSeparator);
        return *form2;
    };
    form1.setGameStarter([&gameWindow] { gameWindow().startGame(); });
    // The teacher's window is made only when first opened: the start does not pay for it. It is a
    // window of its own that first opens beside the main window.
    SystemPrintDialogs printDialogs;
    SystemDesignFileDialogs designFileDialogs;
    std::unique_ptr<WorksheetDesigner> designer;
    const auto designerWindow = [&]() -> WorksheetDesigner& {
        if (!designer)
            designer = std::make_unique<WorksheetDesigner>(
                &form1, dialogs.inChinese(), printDialogs, designFileDialogs,
                [] { return QRandomGenerator::system()->generate64(); }, decimalSeparator);
        return *designer;
    };
    form1.setDesignerOpener([&designerWindow] { designerWindow().open(); });
    const auto openMistakesDesign = [&designerWindow](const std::vector<std::string>& wrongProblems,
                                        std::optional<numora::worksheet::Range> sheetRange) {
        designerWindow().openNewDesign(
            MistakesDesign(wrongProblems, sheetRange, QRandomGenerator::system()->generate64()));
    };
    form1.setMistakesOpener(
        [&form1, &openMistakesDesign](const std::vector<std::string>& wrongProblems) {
            // The new problems come from the range the pupil's sheet was set with, whatever the
            // boxes hold since.
            std::optional<numora::worksheet::Range> sheetRange;
            try {
                const auto& [minimum, maximum] = form1.sheetRangeTexts();
                sheetRange = numora::worksheet::Range { numora::StrToInt(minimum),
                    numora::StrToInt(maximum) };
            } catch (const numora::Error&) {
                // No sheet set by "出题" (one typed in by hand): the mistakes' own operands give
                // it.
            }
            openMistakesDesign(wrongProblems, sheetRange);
        });
#ifdef NUMORA_GRADING
    // The 批改 window is made when first opened; the grading module is loaded at its first photo.
    ModuleGrader moduleGrader;
    SystemMarkingDialogs markingDialogs(printDialogs);
    std::unique_ptr<MarkingWindow> marking;
    form1.setMarkingOpener([&](const QStringList& photos) {
        if (!marking) {
            marking = std::make_unique<MarkingWindow>(&form1, dialogs, markingDialogs,
                [&moduleGrader](const QString& path) { return moduleGrader(path); });
            // A photographed sheet's range is not known: the mistakes' own operands give it.
            marking->setMistakesOpener(
                [&openMistakesDesign](const std::vector<std::string>& wrongProblems) {
                    openMistakesDesign(wrongProblems, std::nullopt);
                });
        }
        marking->open(photos);
    });
#endif
    // The teacher's unsaved design is asked about before the program ends.
    form1.setCloseGuard([&designer] { return !designer || designer->maybeSave(); });
    // The window system takes the icon as well once the window is on the screen.
    // Qt's own texts in Chinese as well: no dialog or menu of Qt's can open before.
    new AfterFirstPaint(&form1, [&gameWindow] {
        QApplication::setWindowIcon(ProgramIcon());
        InstallQtTranslations();
        gameWindow();
    });

    form1.show();
    return application.exec();
}
