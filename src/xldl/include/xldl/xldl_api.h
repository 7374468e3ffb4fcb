/* The engine's C entry points: C linkage, cdecl, 32-bit integers, texts as
 * zero-terminated UTF-16LE. Task ids are positive; 0 means "no task".
 * Results are 1 for success and 0 for failure unless stated otherwise. */
#ifndef XLDL_API_H
#define XLDL_API_H

#include <stdint.h>

#if defined(_WIN32)
#define XLDL_CALL __cdecl
#else
#define XLDL_CALL
#endif

#ifdef __cplusplus
namespace xldl {
struct TaskInfoBlock;
struct EngineTaskParams;
}
using xl_task_info = xldl::TaskInfoBlock;
using xl_task_params = xldl::EngineTaskParams;
using xl_char = char16_t;
extern "C" {
#else
#include <uchar.h>
typedef struct TaskInfoBlock xl_task_info;
typedef struct EngineTaskParams xl_task_params;
typedef char16_t xl_char;
#endif

/* Starts the engine; a repeated call is accepted. */
int32_t XLDL_CALL XL_Init(void);
int32_t XLDL_CALL XL_InitAsyn(void);
/* Stops every task (keeping what is downloaded) and shuts the engine down. */
int32_t XLDL_CALL XL_UnInit(void);

/* A task that downloads `url` to save_folder\file_name, resuming what an
 * earlier run left there. `flag` is accepted and has no effect. Returns the
 * task id; a bad address or file name still gives a task, whose status is
 * error (10 or 1) and which cannot be started. 0 before XL_Init. */
int32_t XLDL_CALL XL_CreateTaskByURL(const xl_char* url, const xl_char* save_folder, const xl_char* file_name,
                                     int32_t flag);
/* The same from the address, referrer, cookies, file name and save folder
 * fields of the block; the block's integers are not used. */
int32_t XLDL_CALL XL_CreateTask(xl_task_params* params);

int32_t XLDL_CALL XL_StartTask(int32_t task);
/* Stops a running task; it becomes paused and can be started again. 0 when
 * the task was not running. */
int32_t XLDL_CALL XL_StopTask(int32_t task);
/* As XL_StopTask, but the task ends as cancelled (error 41). */
int32_t XLDL_CALL XL_ForceStopTask(int32_t task);
/* Stops the task and forgets its id; its files stay. */
int32_t XLDL_CALL XL_DeleteTask(int32_t task);
/* Removes the partial and state files of save_folder\file_name. 0 while a
 * task is downloading to that file. */
int32_t XLDL_CALL XL_DelTempFile(xl_task_params* params);

/* Fills the block. For an unknown id the block says status 1, error 43. */
int32_t XLDL_CALL XL_QueryTaskInfoEx(int32_t task, xl_task_info* info);

/* KiB per second for all tasks together; 0 or less removes the limit. */
int32_t XLDL_CALL XL_SetSpeedLimit(int32_t kib_per_second);
/* Accepted for compatibility: the engine uploads nothing. */
int32_t XLDL_CALL XL_SetUploadSpeedLimit(int32_t tcp_kib_per_second, int32_t other_kib_per_second);

/* Decodes a "thunder://" address into `out`, a buffer of `out_bytes` bytes.
 * 0 (and an empty text) when the address is not one or does not fit. */
int32_t XLDL_CALL XL_ParseThunderPrivateUrl(const xl_char* url, xl_char* out, int32_t out_bytes);

#ifdef __cplusplus
}
#endif

#endif
