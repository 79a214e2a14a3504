// The system state the posix stand-ins share; see StandInSystem.
#include "platform/posix_stand_ins.h"

StandInSystem& StandIns() {
  static StandInSystem system;
  return system;
}
