#pragma once
// The question the office asks before unsaved changes would go (a window closed, the office
// ended): one box for workbooks and documents alike, so that the same keys answer it everywhere.

#include "office/automation/dialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <memory>

namespace office::windows {

// "是否保存对“name”的更改？" with 是(&Y) (save; also Enter), 否(&N) (discard) and 取消 (keep it
// open; also Escape). exec() answers QMessageBox::Yes, No or Cancel.
inline std::unique_ptr<QMessageBox> makeSaveQuestion(const QString& name, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, QString::fromUtf8(kOfficeName.data(), static_cast<qsizetype>(kOfficeName.size())),
        QString::fromUtf8("是否保存对“%1”的更改？").arg(name), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        parent);
    box->button(QMessageBox::Yes)->setText(QString::fromUtf8("是(&Y)"));
    box->button(QMessageBox::No)->setText(QString::fromUtf8("否(&N)"));
    box->button(QMessageBox::Cancel)->setText(QString::fromUtf8("取消"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

} // namespace office::windows
