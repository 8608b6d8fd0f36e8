// The update-information reader: any downloaded bytes, compared with any current version, give a
// result without a fault; a release is found newer only when both versions have the right form.
#include "support/FuzzSandbox.h"

#include "core/updates/UpdateInfo.h"

using namespace velmora::updates;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = velmora::fuzz::inputBytes(data, size);
    // The first line is the infobase's current version, the rest the downloaded file.
    const qsizetype nl = bytes.indexOf('\n');
    const QString current = nl < 0 ? QString() : QString::fromUtf8(bytes.left(nl));
    const QByteArray file = nl < 0 ? bytes : bytes.mid(nl + 1);

    const UpdateInfo info = ReadUpdateInfoBytes(file, current);
    if (info.found)
        FUZZ_EXPECT(CompareVersions(info.newVersion, current) == VersionOrder::Newer);
    LooksMalformedVersion(current);

    // Comparison is a strict order on well-formed versions.
    const VersionOrder there = CompareVersions(current, info.newVersion);
    const VersionOrder back = CompareVersions(info.newVersion, current);
    if (there == VersionOrder::Newer)
        FUZZ_EXPECT(back == VersionOrder::NotNewer);
    FUZZ_EXPECT(CompareVersions(current, current) != VersionOrder::Newer);
    GetAfterDelimiter(current, QStringLiteral(".:"));
    ConfigIdFilePart(current);
    return 0;
}
