/*
 * Forwards each message kind to MessageBox with the owner window, which reads as null once that
 * window is deleted.
 */
#include "SkinMessage.h"

#include "desktop/MessageBox.h"

void TSkinMessage::warning(const QString &text) const
{
    MessageBox::warning(m_owner, text);
}

void TSkinMessage::information(const QString &text) const
{
    MessageBox::information(m_owner, text);
}

bool TSkinMessage::question(const QString &text) const
{
    return MessageBox::question(m_owner, text);
}
