// The worked example design (the README's screen), its generated code with
// the default configuration, and design files made from entities.
#pragma once

#include <string>

#include "designio/designfile.h"
#include "designio/entity.h"
#include "platform/strings.h"

namespace test_support {

// The design file's bytes for `entities` (an EntityQueue or any range of entities).
template <class Entities>
std::string designBytes(const Entities& entities) {
    std::string bytes;
    for (const designio::Entity& e : entities) bytes += designio::encodeRecord(e);
    return bytes;
}

// The worked example: nine entities as the forms store them.
inline designio::EntityQueue exampleDesign() {
    using namespace designio;
    auto pad = [](std::string_view s, long n) { return platform::padr(s, n); };
    EntityQueue q;
    q.append(makeRectangle(EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B"));
    q.append(makeSay(4, 8, "\"Name:\"", "Name:", ""));
    q.append(makeSayGet(6, 8, "\"Code :\"", "Code :", "GR+/B", pad("cCode", 20), "C", pad("@!", 20), pad("", 120),
                        pad("!Empty(cCode)", 120), 10));
    q.append(makeSayGet(7, 8, "\"Date :\"", "Date :", "", pad("dDate", 20), "D", pad("", 20), pad("", 120),
                        pad("", 120), 0));
    q.append(makeHorizontalLine(8, 6, 59, ""));
    q.append(makeVerticalLine(2, 65, 10, "W/B"));
    q.append(makeRead());
    q.append(makeDefaultColor("W/N"));
    q.append(makeRectangle(EntityKind::Scroll, 12, 0, 20, 79, ""));
    return q;
}

// Its generated code with the default configuration and no header file.
inline const std::string kExampleCode =
    "FUNCTION VELKSD()\r\n"
    "\r\n"
    "LOCAL cCode   := SPACE ( 10 )\r\n"
    "LOCAL dDate   := cTod( \"\" )\r\n"
    "LOCAL GetList := {}\r\n"
    "LOCAL nIndSD  := 0\r\n"
    "\r\n"
    "   @  2,  5, 10, 60 BOX \"\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \" COLOR \"W+/B\"\r\n"
    "   @  4,  8 SAY \"Name:\"\r\n"
    "   @  6,  8 SAY \"Code :\" COLOR \"GR+/B\" ;\r\n"
    "            GET cCode ;\r\n"
    "            PICTURE \"@!\" ;\r\n"
    "            VALID   !Empty(cCode)\r\n"
    "   @  7,  8 SAY \"Date :\" ;\r\n"
    "            GET dDate\r\n"
    "   @  8,  6 SAY Replicate( \"\xC4\", 54 )\r\n"
    "   FOR nIndSD :=  2 TO 10\r\n"
    "     @ nIndSD, 65 SAY \"\xB3\" COLOR \"W/B\"\r\n"
    "   NEXT nIndSD\r\n"
    "   READ\r\n"
    "   SetColor ( \"W/N\" )\r\n"
    "   @ 12,  0, 20, 79 BOX \"         \"\r\n"
    "\r\n"
    "RETURN NIL\r\n";

}  // namespace test_support
