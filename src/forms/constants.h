#pragma once
// The constants of the VB runtime that dialogs and message boxes are spoken in, with their values,
// and the application title that a message box without a title shows.

#include <string_view>

namespace forms {

inline constexpr std::string_view AppTitle = "苇舟评估 Ver 4.0";

// MsgBox buttons (bits 0-3), icon (bits 4-6), default button (bits 8-9).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
inline constexpr int vbApplicationModal = 0;
inline constexpr int vbSystemModal = 4096;

// MsgBox results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Form.Show.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// The unload mode that Form_QueryUnload receives.
inline constexpr int vbFormControlMenu = 0; // the close box (or Alt+F4)
inline constexpr int vbFormCode = 1;        // Unload called by the program
inline constexpr int vbAppWindows = 2;      // the session ends
inline constexpr int vbAppTaskManager = 3;  // the window manager asks the program to quit
inline constexpr int vbFormOwner = 5;       // the owner form closes

// CheckBox.Value.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// Errors that controls raise, with the runtime's numbers.
namespace err {
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPropertyArrayIndex = 381;
inline constexpr int CannotShowModally = 400; // "Form already displayed; can't show modally"
} // namespace err

} // namespace forms
