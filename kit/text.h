// Texts as the kit shows them: single bytes read as code page 437 and handed to cairo as
// UTF-8, without trailing blanks.
#pragma once

#include <string>
#include <string_view>

namespace kit {

std::string utf8_of_code_page_437(std::string_view bytes);
std::string_view without_trailing_blanks(std::string_view text);

}  // namespace kit
