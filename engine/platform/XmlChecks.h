// What our XML files must also be beyond what pugixml checks. pugixml keeps
// an entity reference that XML does not define ("&nbsp;" without a DTD) as
// plain text instead of refusing the document; our readers refuse it.
#pragma once

#include <string>

namespace eng {

// The first reference in `text` that is not one of XML's five named
// entities or a character reference ("&nbsp;", or "&x" when it never ends);
// "" when there is none.
std::string findUndefinedXmlEntity(const std::string& text);

}  // namespace eng
