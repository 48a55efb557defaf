#pragma once

#include <QString>

// A loopback port that nothing listens on at the time of the call.
quint16 freeLocalPort();
// "http://127.0.0.1:PORT" on such a port: a service address that refuses every connection.
QString unusedServiceHost();
