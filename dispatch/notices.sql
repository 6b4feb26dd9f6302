-- Notices for a technicians' rest room: a booking writes one per booked
-- technician; the announcer of the rest room (WaiterRoomID) speaks the rows
-- with isVoiceed 'n', marks them 'y' and deletes them on its next tick.

-- version: 1

CREATE TABLE Sys_InformInfo (
  RowID {IDENTITY},
  FromComputer {TEXT},
  ToComputer {TEXT},
  CreateDate {TEXT},
  CreateTime {TEXT},
  InformType {TEXT},
  InformInfo {TEXT},
  VoiceInfo {TEXT},
  PrintInfo {TEXT},
  LedFormInfo {TEXT},
  isReaded {TEXT} DEFAULT 'n',
  isAudit {TEXT} DEFAULT 'n',
  InfoOnLedEndTime {TEXT},
  GOpenDateTime {TEXT},
  isPrinted {TEXT} DEFAULT 'y',
  isVoiceed {TEXT} DEFAULT 'n',
  WaiterRoomID {TEXT},
  WaiterCode {TEXT}
);
CREATE INDEX Sys_InformInfo_Room ON Sys_InformInfo (WaiterRoomID, isVoiceed);

-- version: 2

-- Spoken notices, deleted at every poll of an announcer.
CREATE INDEX Sys_InformInfo_Voiced ON Sys_InformInfo (isVoiceed);
