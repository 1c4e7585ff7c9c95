#pragma once

#include <QString>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

// A plain box with the text, no picture and one OK button, captioned with the application
// title. CR LF in the text breaks lines.
void ShowMessage(const QString& text);

// A box of the given type, with the platform's picture and caption for that type and the
// buttons asked for, in the order Yes, No, OK, Cancel; the first is the default. Says which
// button closed it, Cancel when the box was closed another way.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
