/*
 * Checks that the parameter blocks handed to the engine share the layout of the xldl ABI
 * structures, which fields create_task_block and delete_temp_file_block fill, and how an overlong
 * text is cut to fit its field.
 */
#include "engine/task_params.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/download_engine.h"
#include "xldl/abi_blocks.h"

namespace korvane::engine {
namespace {

// Reads little-endian UTF-16 units from offset up to the first zero unit.
std::u16string text_at(const std::string& block, std::size_t offset) {
  std::u16string out;
  for (std::size_t i = offset;; i += 2) {
    const char16_t unit = static_cast<unsigned char>(block[i]) | (static_cast<unsigned char>(block[i + 1]) << 8);
    if (unit == 0) return out;
    out += unit;
  }
}

// Copies four bytes in the host's byte order.
std::int32_t int_at(const std::string& block, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, block.data() + offset, 4);
  return v;
}

TEST(TaskParams, ClientAndEngineAgreeOnEveryOffset) {
  namespace p = task_params_block;
  EXPECT_EQ(p::size, sizeof(xldl::EngineTaskParams));
  EXPECT_EQ(p::address, offsetof(xldl::EngineTaskParams, url));
  EXPECT_EQ(p::referrer, offsetof(xldl::EngineTaskParams, referrer));
  EXPECT_EQ(p::cookies, offsetof(xldl::EngineTaskParams, cookies));
  EXPECT_EQ(p::file_name, offsetof(xldl::EngineTaskParams, file_name));
  EXPECT_EQ(p::save_folder, offsetof(xldl::EngineTaskParams, save_folder));
  namespace t = task_info_block;
  EXPECT_EQ(t::size, sizeof(xldl::TaskInfoBlock));
  EXPECT_EQ(t::total_size, offsetof(xldl::TaskInfoBlock, total_size));
  EXPECT_EQ(t::speed, offsetof(xldl::TaskInfoBlock, speed));
  EXPECT_EQ(t::extra_value_1, offsetof(xldl::TaskInfoBlock, extra_value_1));
}

TEST(TaskParams, CreateTaskFillsItsFieldsAndNothingElse) {
  // The three trailing numbers land in the integer fields at 18368, 18356 and 18364, as checked
  // below.
  CreateTaskArguments a{"http://a/b.gho", "b.gho", "D:\\tesmo", "http://ref/", "k=v", 6, 7, 8};
  const std::string block = create_task_block(a);
  ASSERT_EQ(block.size(), 34756u);
  EXPECT_EQ(text_at(block, 4), u"http://a/b.gho");
  EXPECT_EQ(text_at(block, 4172), u"http://ref/");
  EXPECT_EQ(text_at(block, 8340), u"k=v");
  EXPECT_EQ(text_at(block, 16532), u"b.gho");
  EXPECT_EQ(text_at(block, 17572), u"D:\\tesmo");
  EXPECT_EQ(int_at(block, 18356), 7);
  EXPECT_EQ(int_at(block, 18360), 10);
  EXPECT_EQ(int_at(block, 18364), 8);
  EXPECT_EQ(int_at(block, 18368), 6);
  EXPECT_EQ(int_at(block, 0), 0);
  // Everything from 18372 to the end of the 34756 bytes stays zero.
  EXPECT_EQ(block.find_first_not_of('\0', 18372), std::string::npos);

  const std::string removal = delete_temp_file_block("b.gho", "D:\\tesmo");
  EXPECT_EQ(text_at(removal, 16532), u"b.gho");
  EXPECT_EQ(text_at(removal, 17572), u"D:\\tesmo");
  EXPECT_EQ(text_at(removal, 4), u"");
  // The delete block leaves at zero the integer at 18360, which create_task_block sets to 10.
  EXPECT_EQ(int_at(removal, 18360), 0);
}

TEST(TaskParams, AnOverlongTextIsCutInsideItsFieldAtACharacterBoundary) {
  CreateTaskArguments a;
  a.file_name = std::string(258, 'x') + "\xF0\x9F\x98\x80";  // 258 units, then a surrogate pair
  a.save_folder = std::string(1000, 'y');
  const std::string block = create_task_block(a);
  // The name field holds 260 units: 258 x's, the two surrogate units and the zero would need 261,
  // so the whole pair is left out rather than half of it.
  EXPECT_EQ(text_at(block, 16532), std::u16string(258, u'x'));  // the pair would not fit with the zero
  // 1000 y's keep 259 units plus the zero.
  EXPECT_EQ(text_at(block, 17572), std::u16string(259, u'y'));
  EXPECT_EQ(block.substr(17052, 520), std::string(520, '\0'));  // the next field is untouched
  EXPECT_EQ(int_at(block, 18092), 0);
}

}  // namespace
}  // namespace korvane::engine
