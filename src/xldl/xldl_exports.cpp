// The C entry points over the engine. Every entry is safe to call from any
// thread and at any time; none blocks for long except XL_UnInit and
// XL_DeleteTask, which wait for the task's connections to close.
#include <cstring>
#include <memory>
#include <mutex>

#include "abi_blocks.h"
#include "api_options.h"
#include "engine.h"
#include "private_url.h"
#include "text.h"
#include "xldl/xldl_api.h"

namespace xldl {
namespace {

constexpr size_t max_text_units = 32767;

std::mutex engine_mutex;
// Never destroyed: at process exit the engine's threads are already gone,
// and joining them from a library's exit code could hang the process.
std::shared_ptr<Engine>& engine = *new std::shared_ptr<Engine>();
EngineOptions api_options;

std::shared_ptr<Engine> current_engine() {
  std::lock_guard lock(engine_mutex);
  return engine;
}

std::optional<std::string> utf8_arg(const char16_t* text) {
  const auto units = read_terminated(text, max_text_units);
  return units ? to_utf8(*units) : std::nullopt;
}

std::optional<std::filesystem::path> path_arg(const char16_t* text, size_t max_units = max_text_units) {
  const auto units = read_terminated(text, max_units);
  const auto utf8 = units ? to_utf8(*units) : std::nullopt;  // refuses unpaired surrogates
  if (!utf8) return std::nullopt;
#ifdef _WIN32
  return std::filesystem::path(std::wstring(units->begin(), units->end()));
#else
  return std::filesystem::path(*utf8);
#endif
}

// A field of the parameter block: its text up to the zero, which must be inside.
template <size_t N>
const char16_t* field_text(const char16_t (&field)[N], char16_t (&copy)[N]) {
  std::memcpy(copy, field, sizeof copy);
  return read_terminated(copy, N - 1) ? copy : nullptr;
}

int32_t create(const char16_t* url, const char16_t* folder, const char16_t* name, const char16_t* referrer,
               const char16_t* cookies) {
  auto e = current_engine();
  if (!e) return 0;
  TaskSpec spec;
  const auto url_text = utf8_arg(url);
  const auto folder_path = path_arg(folder);
  const auto name_path = path_arg(name, 255);
  spec.url = url_text.value_or("");  // an empty address makes an invalid task
  spec.folder = folder_path.value_or("");
  spec.file_name = name_path.value_or("");
  if (referrer) spec.referrer = utf8_arg(referrer).value_or("\n");
  if (cookies) spec.cookies = utf8_arg(cookies).value_or("\n");
  return e->create_task(std::move(spec));
}

int32_t with_task(int32_t id, bool (DownloadTask::*op)(bool), bool arg) {
  auto e = current_engine();
  auto task = e ? e->find(id) : nullptr;
  return task && (task.get()->*op)(arg) ? 1 : 0;
}

int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

}  // namespace

void set_api_engine_options(const EngineOptions& options) {
  std::lock_guard lock(engine_mutex);
  api_options = options;
}

}  // namespace xldl

using namespace xldl;

extern "C" {

int32_t XLDL_CALL XL_Init(void) {
  std::lock_guard lock(engine_mutex);
  if (!engine) {
    auto transport = make_native_transport();
    if (!transport) return 0;
    engine = std::make_shared<Engine>(api_options, std::move(transport));
  }
  return 1;
}

int32_t XLDL_CALL XL_InitAsyn(void) { return XL_Init(); }

int32_t XLDL_CALL XL_UnInit(void) {
  std::shared_ptr<Engine> old;
  {
    std::lock_guard lock(engine_mutex);
    old.swap(engine);
  }
  old.reset();  // waits for the tasks' threads unless a call still holds the engine
  return 1;
}

int32_t XLDL_CALL XL_CreateTaskByURL(const xl_char* url, const xl_char* save_folder, const xl_char* file_name,
                                     int32_t /*flag*/) {
  return create(url, save_folder, file_name, nullptr, nullptr);
}

int32_t XLDL_CALL XL_CreateTask(xl_task_params* params) {
  if (!params) return 0;
  // Copies, so that a caller changing its block meanwhile cannot hurt us.
  const auto copy = std::make_unique<EngineTaskParams>();
  return create(field_text(params->url, copy->url), field_text(params->save_folder, copy->save_folder),
                field_text(params->file_name, copy->file_name), field_text(params->referrer, copy->referrer),
                field_text(params->cookies, copy->cookies));
}

int32_t XLDL_CALL XL_StartTask(int32_t task) {
  auto e = current_engine();
  return e && e->start(task) ? 1 : 0;
}

int32_t XLDL_CALL XL_StopTask(int32_t task) { return with_task(task, &DownloadTask::stop, false); }

int32_t XLDL_CALL XL_ForceStopTask(int32_t task) { return with_task(task, &DownloadTask::stop, true); }

int32_t XLDL_CALL XL_DeleteTask(int32_t task) {
  auto e = current_engine();
  return e && e->remove(task) ? 1 : 0;
}

int32_t XLDL_CALL XL_DelTempFile(xl_task_params* params) {
  auto e = current_engine();
  if (!e || !params) return 0;
  const auto copy = std::make_unique<EngineTaskParams>();
  const auto folder = path_arg(field_text(params->save_folder, copy->save_folder));
  const auto name = path_arg(field_text(params->file_name, copy->file_name));
  if (!folder || !name || !is_download_target(*folder, *name)) return 0;
  return e->delete_temp_files(*folder / *name) ? 1 : 0;
}

int32_t XLDL_CALL XL_QueryTaskInfoEx(int32_t task, xl_task_info* info) {
  auto e = current_engine();
  if (!e || !info) return 0;
  std::memset(info, 0, sizeof *info);
  auto t = e->find(task);
  if (!t) {
    info->status = static_cast<int32_t>(TaskStatus::error);
    info->error_code = static_cast<int32_t>(ErrorCode::invalid_task_id);
    return 1;
  }
  const TaskSnapshot s = t->snapshot();
  info->status = static_cast<int32_t>(s.status);
  info->error_code = static_cast<int32_t>(s.error);
  copy_to_field_cut(s.file_name.u16string(), info->info_file_name, 260);
  info->total_size = std::max<int64_t>(s.total, 0);
  info->downloaded_size = s.downloaded;
  info->progress = s.total > 0 ? static_cast<float>(static_cast<double>(s.downloaded) / static_cast<double>(s.total))
                               : (s.status == TaskStatus::complete ? 1.0f : 0.0f);
  info->extra_count_1 = s.active_connections;
  info->extra_count_2 = s.connections;
  info->extra_size_1 = s.received;
  info->extra_size_2 = s.resumed_from;
  info->extra_size_3 = s.discarded;
  info->speed = clamp32(s.speed);
  info->extra_speed_1 = clamp32(s.average_speed);
  info->extra_value_1 = clamp32(s.seconds);
  info->extra_value_2 = s.failures;
  return 1;
}

int32_t XLDL_CALL XL_SetSpeedLimit(int32_t kib_per_second) {
  auto e = current_engine();
  if (!e) return 0;
  e->set_speed_limit(static_cast<int64_t>(kib_per_second) * 1024);
  return 1;
}

int32_t XLDL_CALL XL_SetUploadSpeedLimit(int32_t, int32_t) { return 1; }

int32_t XLDL_CALL XL_ParseThunderPrivateUrl(const xl_char* url, xl_char* out, int32_t out_bytes) {
  // The size is taken as bytes: a caller that meant units has room to spare.
  const size_t units = out_bytes > 0 ? static_cast<size_t>(out_bytes) / sizeof(char16_t) : 0;
  if (!out || units == 0) return 0;
  out[0] = u'\0';
  const auto text = utf8_arg(url);
  const auto decoded = text ? decode_private_url(*text) : std::nullopt;
  const auto wide = decoded ? to_utf16(*decoded) : std::nullopt;
  return wide && copy_to_field(*wide, out, units) ? 1 : 0;
}

}  // extern "C"
