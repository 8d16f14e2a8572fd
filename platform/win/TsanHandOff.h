// Hand-offs that ThreadSanitizer cannot see by itself. Qt's event queue
// guards its lists with locks inside an uninstrumented library, so what a
// thread wrote before it posted an event happens before the event's handler
// on the receiving thread without the sanitizer knowing, and it would report
// the handler's reads as races. The sender marks the object handed over,
// the receiver marks it taken over. Nothing in other builds.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define KEL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KEL_TSAN 1
#endif
#endif

#ifdef KEL_TSAN
extern "C" void __tsan_acquire(void* pAddress);
extern "C" void __tsan_release(void* pAddress);
#endif

namespace kelwin
{
// The posting thread, before the event is posted.
inline void TsanHandOver(void* pObject)
{
#ifdef KEL_TSAN
    __tsan_release(pObject);
#else
    (void)pObject;
#endif
}
// The receiving thread, before it reads what the event carries.
inline void TsanTakeOver(void* pObject)
{
#ifdef KEL_TSAN
    __tsan_acquire(pObject);
#else
    (void)pObject;
#endif
}
} // namespace kelwin
