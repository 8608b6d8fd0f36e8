#pragma once

#include <QString>

namespace velmora::launch {

// The text shown instead of a secret value.
inline constexpr const char* kMaskedSecret = "******";

// A connection string fit for a log: every non-empty value of the keys Pwd and wsp (any letter
// case) becomes "******", inside its quotes when it was quoted; everything else stays exact.
QString MaskConnectionSecrets(const QString& connection);

// The same connection string with every value of Pwd and wsp left out (the key and its quotes
// stay): a text that may be searched without a secret ever matching.
QString DropConnectionSecrets(const QString& connection);

} // namespace velmora::launch
