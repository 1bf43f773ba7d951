#pragma once
// The program's one setting.

namespace settings {

// The donation page opened by Help, Donate: a secure donation form of the
// payment service, naming the recipient account, the item and the currency.
inline constexpr char DonationPageAddress[] = "https://www.paypal.com/cgi-bin/webscr?cmd=_donations"
                                              "&business=donations%40tellwick.org&item_name=Tellwick&currency_code=GBP";

} // namespace settings
