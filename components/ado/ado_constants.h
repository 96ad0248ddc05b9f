/*
 * Gives ADO's enumeration values as typed integers, so the wrapper classes can store and compare
 * them as ADO code does; only the values the wrapper uses are listed.
 */
#pragma once
// ADO's enumerations in use, with ADO's names and values.

namespace ado {

enum ObjectStateEnum : int { adStateClosed = 0, adStateOpen = 1 };
enum CursorLocationEnum : int { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum : int {
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4
};
enum EditModeEnum : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
// Read committed is the isolation level a ConnectionCore starts with.
enum IsolationLevelEnum : long { adXactReadCommitted = 4096 };
enum PositionEnum : long { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

}  // namespace ado
