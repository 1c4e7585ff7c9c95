#include "principal.h"

#include "application.h"
#include "credits.h"
#include "dialogs.h"
#include "exgamefile.h"
#include "kajuda.h"
#include "scalefactor.h"
#include "ui_principal.h"

#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace {

// Fits the window to the board once the menu command that may have read a level is done,
// also when it ended in an error.
class TFitAfter {
public:
    explicit TFitAfter(std::function<void()> fit) : FFit(std::move(fit)) {}
    ~TFitAfter() { FFit(); }

private:
    std::function<void()> FFit;
};

} // namespace

TfrmPrincipal::TfrmPrincipal(TComponent* AOwner)
    : TForm(AOwner, new QMainWindow), FUi(std::make_unique<Ui::TfrmPrincipal>()) {
    auto* window = static_cast<QMainWindow*>(Handle());
    FUi->setupUi(window);
    FitTextToWholeScale(window);
    window->setWindowTitle(QStringLiteral(K_TITLE));
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/k.png")));
    window->move(245, 110);
    window->setFixedSize(window->size());
    FUi->scrClient->setBackgroundRole(QPalette::Window);
    // Separators carry no text: some styles draw a separator's text beside its line.
    FUi->N1->setSeparator(true);
    FUi->N2->setSeparator(true);

    FUi->sbPrincipal->setFixedHeight(19);
    FPanel = new QLabel(QStringLiteral("Pressione F2 para começar um novo jogo."));
    FPanel->setObjectName(QStringLiteral("Panel0"));
    FUi->sbPrincipal->addWidget(FPanel, 1);

    OnClick(FUi->mnNovo, [this] { mnNovoClick(); });
    OnClick(FUi->ReiniciarJogo1, [this] { ReiniciarJogo1Click(); });
    OnClick(FUi->Sair1, [this] { Sair1Click(); });
    OnClick(FUi->opo1, [this] { opo1Click(); });
    OnClick(FUi->Direita1, [this] { Direita1Click(); });
    OnClick(FUi->Esquerda1, [this] { Esquerda1Click(); });
    OnClick(FUi->Baixo1, [this] { Baixo1Click(); });
    OnClick(FUi->Ajuda2, [this] { Ajuda2Click(); });
    OnClick(FUi->Sobre1, [this] { Sobre1Click(); });
    Created();
    EnableBoardCommands();
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::FormCreate() {
    auto* game = new TExGameFile(this);
    FGame = game;
    FGame->SetOnNewGame([this](TComponent* Sender) { GameNewGame(Sender); });
    FGame->SetOnGameWin([this](TComponent* Sender) { GameGameWin(Sender); });
    FGame->SetVisible(false);
}

// The commands that act on the board are greyed while there is none; F2, help and quitting
// stay.
void TfrmPrincipal::EnableBoardCommands() {
    for (QAction* item :
         {FUi->ReiniciarJogo1, FUi->opo1, FUi->Direita1, FUi->Esquerda1, FUi->Baixo1, FUi->Sobre1})
        item->setEnabled(FGame != nullptr);
}

// Closing the main window ends the program, also in the middle of a slide: the slides under
// way end at their next step instead of playing on in a window no one sees.
void TfrmPrincipal::FormClose() {
    Application.Terminate();
}

// The board is the scrolled area's content, at its top-left corner.
void TfrmPrincipal::InsertWinControl(TWinControl* AChild) {
    FUi->scrClient->setWidget(AChild->Handle());
    AChild->Handle()->setVisible(AChild->Visible());
}

// Without a board, its pictures unreadable at start, F2 builds it again, as the start did: once
// the pictures are right, the new game starts; while they are not, the same error is shown.
void TfrmPrincipal::mnNovoClick() {
    if (!FGame) {
        FormCreate();
        EnableBoardCommands();
    }
    TFitAfter fit([this] { FitToBoard(); });
    FGame->NewGame();
}

void TfrmPrincipal::ReiniciarJogo1Click() {
    if (!FGame)
        return;
    if (MessageDlg(QStringLiteral("Deseja realmente reiniciar a partida?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, 0) != mrYes)
        return;
    TFitAfter fit([this] { FitToBoard(); });
    FGame->Restart();
}

void TfrmPrincipal::Sair1Click() {
    Close();
}

void TfrmPrincipal::opo1Click() {
    if (FGame)
        FGame->Selection()->MoveUp();
}

void TfrmPrincipal::Direita1Click() {
    if (FGame)
        FGame->Selection()->MoveRight();
}

void TfrmPrincipal::Esquerda1Click() {
    if (FGame)
        FGame->Selection()->MoveLeft();
}

void TfrmPrincipal::Baixo1Click() {
    if (FGame)
        FGame->Selection()->MoveDown();
}

void TfrmPrincipal::Ajuda2Click() {
    TfrmAjuda help(this);
    help.ShowModal();
}

void TfrmPrincipal::Sobre1Click() {
    if (FGame)
        FGame->About();
}

// The board is empty now; the window fits it after the level has been read.
void TfrmPrincipal::GameNewGame(TComponent*) {
    FGame->SetVisible(true);
    FGame->SetFocus();
    FPanel->clear();
}

void TfrmPrincipal::GameGameWin(TComponent*) {
    TFitAfter fit([this] { FitToBoard(); });
    FGame->NewGame();
}

// The inside of the window holds the menu, the board and the status bar, within the minimum
// size and the screen; a board too large for the screen scrolls.
void TfrmPrincipal::FitToBoard() {
    auto* window = static_cast<QMainWindow*>(Handle());
    const int menu = FUi->mmPrincipal->sizeHint().height();
    const int status = FUi->sbPrincipal->height();
    const QSize board(FGame->Width(), FGame->Height());
    QSize wanted(board.width(), menu + board.height() + status);

    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen* screen = window->screen()) {
        const QSize frame = window->frameGeometry().size() - window->size();
        room = screen->availableGeometry().size() - frame;
    }
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (wanted.width() > room.width())
        wanted.rheight() += bar;
    if (wanted.height() > room.height())
        wanted.rwidth() += bar;
    wanted = wanted.expandedTo(QSize(250, 250)).boundedTo(room);
    window->setFixedSize(wanted);

    if (const QScreen* screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        QRect frame = window->frameGeometry();
        if (!available.contains(frame)) {
            frame.moveRight(std::min(frame.right(), available.right()));
            frame.moveBottom(std::min(frame.bottom(), available.bottom()));
            frame.moveLeft(std::max(frame.left(), available.left()));
            frame.moveTop(std::max(frame.top(), available.top()));
            window->move(frame.topLeft());
        }
    }
}
