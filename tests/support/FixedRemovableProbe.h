#pragma once

#include "core/settings/SettingsLocation.h"

namespace velmora::test {

// Answers every removable-device question the same way and remembers the last path asked about.
class FixedRemovableProbe final : public settings::RemovableDeviceProbe {
public:
    explicit FixedRemovableProbe(bool removable)
        : removable_(removable) {}
    bool isRemovable(const QString& path) const override {
        asked = path;
        return removable_;
    }
    mutable QString asked;

private:
    bool removable_;
};

} // namespace velmora::test
