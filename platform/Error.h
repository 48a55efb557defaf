#pragma once

#include <QString>

#include <stdexcept>

// Where a routine fails by raising (bad packed data, a refused configuration write, a reply
// that cannot be read), it throws an Error; the handlers that the user's actions start catch
// it and show their own message.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
