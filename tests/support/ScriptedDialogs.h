#pragma once
// Dialogs answered by the test: every message box is recorded, and answered
// from a queue (Ok, or Yes for a question, when the queue is empty).

#include "ui/MessageBox.h"

#include <QList>
#include <QStringList>

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }

    QList<MessageRequest> messages;
    QList<MessageAnswer> answers;
    QStringList fileNames; // answers of the file-open dialog; empty = cancelled
    QStringList fileFilters;
    QStringList fileFolders; // the folder each file dialog started in

    MessageAnswer showMessage(QWidget *, const MessageRequest &request) override
    {
        messages.append(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }

    QString getOpenFileName(QWidget *, const QString &filter, const QString &folder) override
    {
        fileFilters.append(filter);
        fileFolders.append(folder);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest &m : messages)
            out.append(m.text);
        return out;
    }
};
