#pragma once

#include <QByteArray>
#include <QString>

namespace lumba {

// The three card readers as the wrappers in CardReaders.h drive them: one
// interface per reader kind, one operation per call of the reader's own
// command set. Status results follow the readers: 0 is success, anything
// else a failure; handles are greater than 0 when a reader is open.
// An implementation may throw; the wrappers count that as a failure.

// Magnetic-stripe swiper.
class MagStripeDevice
{
public:
    virtual ~MagStripeDevice() = default;
    // Opens the port given as "port,baud,parity,data,stop" ("1,9600,n,8,1").
    virtual bool initCom(const QString &settings) = 0;
    virtual void closeCom() = 0;
    // The text of one track (1 to 5) of the card swiped; false when none was read.
    virtual bool readCard(int track, QByteArray *data) = 0;
    virtual bool writeCard(const QByteArray &data, int track) = 0;
};

// Contact reader of SLE4442 memory cards.
class Sle4442Device
{
public:
    virtual ~Sle4442Device() = default;
    // Opens the reader on port index 0 (com1) to 3; returns its handle.
    virtual int autoInit(int portIndex, int baud) = 0;
    virtual int getStatus(int handle) = 0;
    virtual int exit(int handle) = 0;
    // The card type code of the card in the slot; 0 when unknown or none.
    virtual int checkCard(int handle) = 0;
    // Presents the 3-byte security code; unlocks writing until the card is removed.
    virtual int verifyCode(int handle, const QByteArray &code) = 0;
    virtual int read(int handle, int offset, int length, QByteArray *out) = 0;
    virtual int write(int handle, int offset, const QByteArray &bytes) = 0;
    virtual void beep(int handle, int ms) = 0;
};

// Contactless reader of Mifare (M1) cards.
class MifareDevice
{
public:
    virtual ~MifareDevice() = default;
    virtual int init(int portIndex, int baud) = 0;
    // Selects a card in the field and gives its 4-byte serial number.
    virtual int selectCard(int handle, quint32 *serial) = 0;
    // Loads a sector key given as 12 hexadecimal digits into the reader.
    virtual int loadKey(int handle, int mode, int sector, const QString &hexKey) = 0;
    virtual int authenticate(int handle, int mode, int sector) = 0;
    virtual void beep(int handle, int ms) = 0;
    virtual void halt(int handle) = 0;
    virtual void reset(int handle, int ms) = 0;
    virtual void exit(int handle) = 0;
};

} // namespace lumba
