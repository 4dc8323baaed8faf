#include "host/db/shared_name.h"

#include "host/db/utf8.h"

namespace host {

std::ostream& operator<<(std::ostream& out, const SharedName& name) { return out << toUtf8(name.str()); }

}  // namespace host
