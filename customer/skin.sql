-- Skin care: the phrase types and phrases (body parts, part states,
-- notices, treatment methods, the answers of the eight analysis questions),
-- the treatment courses with their in-salon steps, the skin analyses with
-- the courses they propose, and the skin checks with their two photos.
-- Texts are kept to the widths the windows give them (ItemCode 32,
-- ItemName 16; a check's numbers 32, names and texts 64); rich texts are
-- HTML; photos are the bytes of a JPEG file as it was read, null when none.

-- version: 1

-- ItemTypeFlag names the page of the base data that lists the type:
-- 'KF' customer information, 'CS' skin test, 'FX' skin analysis.
CREATE TABLE Cs_SkinCheckType (
  ItemTypeID {TEXT} PRIMARY KEY,
  ItemTypeName {TEXT},
  ItemTypeFlag {TEXT}
);

-- Codes are the time of day of the phrase's creation ("HHmmss") unless the
-- operator typed another; one code once per type.
CREATE TABLE Cs_SkinCheckTypeDetail (
  ItemTypeID {TEXT} NOT NULL,
  ItemCode {TEXT} NOT NULL,
  ItemName {TEXT},
  ItemMemo {TEXT},
  FenXiJieGuo {TEXT},
  TiShiNeiRong {TEXT},
  ItemLinkID {TEXT},
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  PRIMARY KEY (ItemTypeID, ItemCode)
);

-- Treatment courses, keyed by the time of day of their creation
-- ("HHmmsszzz") unless the operator typed another code.
CREATE TABLE Cs_SkinMrLcConfig (
  LcID {TEXT} PRIMARY KEY,
  LcName {TEXT},
  FuLiSheJi {TEXT},
  FuLiGongXiao {TEXT},
  HomeFuLi {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);

-- The in-salon steps of a course, listed by FlowID; numbers may repeat
-- (an inserted step takes its position's number), so a step has a key of
-- its own.
CREATE TABLE Cs_SkinMrLcConfigDetail (
  StepID {IDENTITY},
  LcID {TEXT},
  FlowID {INT} DEFAULT 0,
  FuLiFlow {TEXT},
  TimeMuch {INT} DEFAULT 0,
  ChanPinYiQi {TEXT},
  FlowMemo {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_SkinMrLcConfigDetail_Course ON Cs_SkinMrLcConfigDetail (LcID, FlowID);

-- Skin analyses, keyed by "yyMMdd" and "HHmmss" of the moment the
-- questionnaire was opened. Field006 to Field013 hold the ItemCode of the
-- chosen answer of each question; CreateDate is "yyyy-MM-dd HH:mm".
CREATE TABLE Cs_SkinAnalyze (
  FxLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  Field006 {TEXT},
  Field007 {TEXT},
  Field008 {TEXT},
  Field009 {TEXT},
  Field010 {TEXT},
  Field011 {TEXT},
  Field012 {TEXT},
  Field013 {TEXT},
  FieldLog {TEXT},
  FieldFxLog {TEXT},
  HuLiSheJiLog {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  WaiterCode {TEXT},
  WaiterName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_SkinAnalyze_Date ON Cs_SkinAnalyze (CreateDate);

-- The courses an analysis proposes, in the order they were proposed.
CREATE TABLE Cs_SkinAnalyzeLc (
  LcLsh {IDENTITY},
  FxLsh {TEXT},
  LcID {TEXT},
  LcName {TEXT},
  isChoiced {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_SkinAnalyzeLc_Analysis ON Cs_SkinAnalyzeLc (FxLsh);

-- Skin checks, keyed by "yyMMdd" and "HHmmss" of the moment the check was
-- begun; CreateDate is "yyyy-MM-dd HH:mm".
CREATE TABLE Cs_SkinCheckDetail (
  CheckLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  BuWeiName {TEXT},
  BuWeiStatus {TEXT},
  BuWeiImgOne {BLOB},
  BuWeiImgTwo {BLOB},
  NoticeLog {TEXT},
  DoctorRxLog {TEXT},
  Operator {TEXT},
  CreateDate {TEXT},
  WaiterCode {TEXT},
  WaiterName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_SkinCheckDetail_Date ON Cs_SkinCheckDetail (CreateDate);
CREATE INDEX Cs_SkinCheckDetail_Face ON Cs_SkinCheckDetail (CardFaceID, BuWeiName);
CREATE INDEX Cs_SkinCheckDetail_Card ON Cs_SkinCheckDetail (CardCode, BuWeiName);

-- The types the skin windows rely on.
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('001', '检测部位', 'CS');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('002', '注意事项', 'CS');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('003', '处理方法', 'CS');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('005', '部位状态', 'CS');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('006', '黑眼圈、鱼尾纹、眼袋', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('007', '唇周细纹、缺水、脱皮', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('008', '面部出油量、脸部油光状况', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('009', '肤色不均匀或出现斑点', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('010', '肌肤缺水、干燥紧绷或不舒适的现象', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('011', '肌肤松弛、出现皱纹', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('012', '因环境、日晒或接触引起的敏感、刺痛感或起红疹', 'FX');
INSERT INTO Cs_SkinCheckType (ItemTypeID, ItemTypeName, ItemTypeFlag) VALUES ('013', '暗疮、粉刺', 'FX');
