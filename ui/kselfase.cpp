#include "kselfase.h"

#include "scalefactor.h"
#include "ui_kselfase.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// The width a title bar needs to show the whole caption: the caption in a bold desktop font, as
// window managers draw it, beside the window's icon and up to three buttons (many window
// managers keep minimise and maximise even on a dialog), each about as wide as the bar is high,
// with room at both ends. The window manager's own font is not known to the program, so the
// figure errs on the wide side.
int TitleWidth(const QWidget* window) {
    QFont font = QApplication::font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window->windowTitle());
    const int bar = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight),
                             QFontMetrics(font).height() + 6);
    return text + 6 * bar;
}

// Widens the window to its title, moving its controls together so that they stay centred; never
// beyond the screen, which a desktop font of hundreds of dpi would pass.
void WidenToTitle(QWidget* window) {
    int wanted = TitleWidth(window);
    if (const QScreen* screen = window->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    const int extra = wanted - window->width();
    if (extra <= 0)
        return;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->move(control->x() + extra / 2, control->y());
    window->resize(window->width() + extra, window->height());
}

} // namespace

TfrmSelFase::TfrmSelFase(TComponent* AOwner)
    : TForm(AOwner, new QDialog(WindowFor(AOwner))), FUi(std::make_unique<Ui::TfrmSelFase>()) {
    auto* dialog = static_cast<QDialog*>(Handle());
    FUi->setupUi(dialog);
    FitTextToWholeScale(dialog);
    // The labels take the width their text needs in the window's font, so that "Fase:" and
    // "(1-99)" show whole whatever the desktop's fonts are.
    FUi->Label1->adjustSize();
    FUi->Label2->adjustSize();
    // A dialog border: the title and a close box, nothing to minimise or maximise.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    WidenToTitle(dialog);
    dialog->setFixedSize(dialog->size());
    SetKeyPreview(true);
    FUi->edtNumFase->setFocus();
    Created();
}

TfrmSelFase::~TfrmSelFase() = default;

int TfrmSelFase::NumFase() const {
    const QSpinBox* edit = FUi->edtNumFase;
    bool ok = false;
    // The box writes its number in its locale's digits ("٩" in Arabic), and reads it so.
    const int value = edit->locale().toInt(edit->cleanText(), &ok);
    return ok ? std::clamp(value, edit->minimum(), edit->maximum()) : edit->minimum();
}

void TfrmSelFase::FormActivate() {
    FUi->edtNumFase->setFocus();
}

void TfrmSelFase::FormKeyUp(Word& Key, TShiftState) {
    if (Key == VK_ESCAPE)
        Close();
}
