#ifndef KY_HEALTHMSG_H
#define KY_HEALTHMSG_H
//------------------------------------------------------------------------------
//  Message::HealthMsg: changes the receiving entity's health by an amount
//  (negative for damage), or by the amount times its current health when
//  relative is set. The receiver truncates the change toward zero.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class HealthMsg : public Msg
{
    VL_DECLARE_FACTORY(HealthMsg)
    VL_DECLARE_MSGID
public:
    HealthMsg();
    virtual ~HealthMsg();

    float amount;
    bool relative;
};
}
#endif
