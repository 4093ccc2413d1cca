// "profiles.dat": the eight records decoded and checked; a record that
// passes the check must come back unchanged through its own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/level/ProfileRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProfileRecord records[ProfileRecord::kCount];
    if (!ProfileRecord::DecodeFile(data, size, records))
        return 0;
    for (const ProfileRecord& record : records)
    {
        if (!record.IsValid())
            continue;
        uint8_t bytes[ProfileRecord::kSize];
        record.Encode(bytes);
        ProfileRecord again = ProfileRecord::Decode(bytes);
        uint8_t bytesAgain[ProfileRecord::kSize];
        again.Encode(bytesAgain);
        if (std::memcmp(bytes, bytesAgain, sizeof(bytes)) != 0 || !again.IsValid())
            std::abort();
    }
    return 0;
}
