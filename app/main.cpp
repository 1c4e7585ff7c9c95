// Program start: the application object, its title, the main window and the event loop.

#include "application.h"
#include "credits.h"
#include "principal.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    const auto app = Application.Initialize(argc, argv);
    Application.SetTitle(QStringLiteral(K_TITLE));
    const auto frmPrincipal = std::make_unique<TfrmPrincipal>(nullptr);
    frmPrincipal->Show();
    return Application.Run();
}
