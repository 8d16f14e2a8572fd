// Native messaging frames; see NativeMessaging.h.
#include "win/NativeMessaging.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <vector>

namespace nativemsg
{

ERead Read(std::istream& in, std::map<std::string, std::string>& mapFields)
{
    // Cleared first, so End and Malformed leave the map empty rather than holding the previous
    // message.
    mapFields.clear();
    char acLength[4];
    in.read(acLength, sizeof acLength);
    if (in.gcount() == 0)
        return ERead::End;
    // One to three bytes mean the stream broke off inside a length; only zero bytes count as an
    // orderly end.
    if (in.gcount() != sizeof acLength)
        return ERead::Malformed;
    std::uint32_t nLength = 0;
    std::memcpy(&nLength, acLength, sizeof nLength);
    // Checked before the buffer is allocated, so a broken length cannot demand up to 4 GB; exactly
    // 1048576 still passes. The body stays unread, so the stream cannot be read on from here as
    // frames.
    if (nLength == 0 || nLength > MaxMessageBytes)
        return ERead::Malformed;
    std::vector<char> vecBody(nLength);
    in.read(vecBody.data(), nLength);
    if (static_cast<std::uint32_t>(in.gcount()) != nLength)
        return ERead::Malformed;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(vecBody.data(), static_cast<qsizetype>(nLength)), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return ERead::Malformed;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            mapFields[it.key().toStdString()] = it.value().toString().toStdString();
    return ERead::Message;
}

void Write(std::ostream& out, const std::map<std::string, std::string>& mapFields)
{
    QJsonObject object;
    for (const auto& [strName, strValue] : mapFields)
        object.insert(QString::fromStdString(strName), QString::fromStdString(strValue));
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Counts UTF-8 bytes, not characters: {"a":"é"} is 9 characters but gives 10.
    const auto nLength = static_cast<std::uint32_t>(body.size());
    char acLength[4];
    std::memcpy(acLength, &nLength, sizeof nLength);
    out.write(acLength, sizeof acLength);
    out.write(body.constData(), body.size());
    // Without the flush a short reply could stay in the stream's buffer while the browser waits
    // for it.
    out.flush();
}

} // namespace nativemsg
