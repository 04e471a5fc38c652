#pragma once
// The confirmation letters: generated from the marked counterparties onto 往来询证函, one 18-row
// letter a printed page, and cleared for a new batch.

#include "shell/context.h"

namespace letters {

// Menu 生成询证函.
void GenerateConfirmationLetters(shell::Context& cx);
// Menu 清空询证函.
void ClearConfirmationLetters(shell::Context& cx);

} // namespace letters
