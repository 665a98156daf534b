#include "model/AttachWithoutTriggers.h"

#include <ibase.h>

#include <climits>

#include <dlfcn.h>

namespace Model {

namespace {

    using AttachFunction = ISC_STATUS (*)(ISC_STATUS*, short, const ISC_SCHAR*, isc_db_handle*, short, const ISC_SCHAR*);

    // The client library's own attach: the next definition after the program's.
    AttachFunction ClientAttach()
    {
        static const auto attach = reinterpret_cast<AttachFunction>(::dlsym(RTLD_NEXT, "isc_attach_database"));
        return attach;
    }

    ISC_STATUS Refuse(ISC_STATUS* status, ISC_STATUS code)
    {
        status[0] = isc_arg_gds;
        status[1] = code;
        status[2] = isc_arg_end;
        return code;
    }

} // namespace

std::optional<std::string> WithTriggersOff(const char* block, short length)
{
    std::string result(1, static_cast<char>(isc_dpb_version1));
    if (block && length > 0) {
        if (block[0] != isc_dpb_version1)
            return std::nullopt;
        // Items of a code, a length byte and the bytes; any item for the triggers is left out, the one below counts.
        for (short position = 1; position < length;) {
            if (length - position < 2)
                return std::nullopt;
            const short itemLength = static_cast<short>(2 + static_cast<unsigned char>(block[position + 1]));
            if (itemLength > length - position)
                return std::nullopt;
            if (block[position] != isc_dpb_no_db_triggers)
                result.append(block + position, static_cast<size_t>(itemLength));
            position = static_cast<short>(position + itemLength);
        }
    }
    result += static_cast<char>(isc_dpb_no_db_triggers);
    result += static_cast<char>(1);
    result += static_cast<char>(1);
    return result;
}

bool EngineAttachesTurnTriggersOff()
{
    return ::dlsym(RTLD_DEFAULT, "isc_attach_database") == reinterpret_cast<void*>(&isc_attach_database);
}

} // namespace Model

// The engine lets only SYSDBA or the database's owner turn its triggers off (measured on Firebird 3.0.11): the same
// account that the switch to and from read-only needs, which every open and close of a case makes.
extern "C" ISC_STATUS ISC_EXPORT isc_attach_database(
    ISC_STATUS* status, short nameLength, const ISC_SCHAR* name, isc_db_handle* handle, short blockLength, const ISC_SCHAR* block)
{
    const Model::AttachFunction attach = Model::ClientAttach();
    if (!attach)
        return Model::Refuse(status, isc_unavailable);
    const std::optional<std::string> withoutTriggers = Model::WithTriggersOff(block, blockLength);
    if (!withoutTriggers || withoutTriggers->size() > static_cast<size_t>(SHRT_MAX))
        return Model::Refuse(status, isc_bad_dpb_form);
    return attach(status, nameLength, name, handle, static_cast<short>(withoutTriggers->size()), withoutTriggers->data());
}
