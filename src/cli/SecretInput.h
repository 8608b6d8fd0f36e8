#pragma once

#include <QString>

namespace velmora::cli {

// Reads one line of standard input as a secret, without its line end (LF or CR LF), decoded as
// UTF-8. On a terminal the prompt goes to stderr and the typed characters are not echoed; from a
// pipe nothing is printed. Successive calls read successive lines. False at the end of input
// when not even an empty line was read.
bool readSecretLine(const QString& prompt, QString* secret);

} // namespace velmora::cli
