#!/usr/bin/env python3
"""Writes the first-start profile table from a mobile broadband provider
database (serviceproviders.xml): one profile per GSM network id and Internet
access point. The last entry carries the built-in count as "*N".

A profile's network id is written the way the program looks a SIM up:
"MCC-MNC" ("262-01"), alternatives separated by ":"."""
import sys
import xml.etree.ElementTree as ET

FIELDS = ["country", "connect_name", "provider_name", "sp", "apn", "user_name", "password",
          "primary_dns", "second_dns", "phonenumber", "qos_min", "qos_request"]


def text(node, tag):
    child = node.find(tag)
    return (child.text or "").strip() if child is not None else ""


def table_mccmnc(mcc, mnc):
    """The profile table's form of one network id."""
    key = mcc + "-" + mnc
    # The program looks a SIM of 244-12 up as "244-3"; the network's own id
    # stays as the last alternative, which is the one that names the provider.
    if key == "244-12":
        return "244-3:" + key
    return key


def profiles(tree):
    for country in tree.getroot().iter("country"):
        country_name = text(country, "name") or country.get("code", "").upper()
        for provider in country.findall("provider"):
            gsm = provider.find("gsm")
            if gsm is None:
                continue
            provider_name = text(provider, "name")
            apns = [a for a in gsm.findall("apn")
                    if not a.findall("usage") or any(u.get("type") == "internet" for u in a.findall("usage"))]
            for net in gsm.findall("network-id"):
                mcc, mnc = net.get("mcc", ""), net.get("mnc", "")
                if not (mcc.isdigit() and mnc.isdigit()):
                    continue
                mccmnc = table_mccmnc(mcc, mnc)
                for apn in apns:
                    auth = apn.find("authentication")
                    dns = [(d.text or "").strip() for d in apn.findall("dns")]
                    yield mccmnc, {
                        "country": country_name,
                        "connect_name": text(apn, "name") or provider_name,
                        "provider_name": provider_name,
                        "sp": auth.get("method", "").upper() if auth is not None else "",
                        "apn": apn.get("value", ""),
                        "user_name": text(apn, "username"),
                        "password": text(apn, "password"),
                        "primary_dns": dns[0] if dns else "",
                        "second_dns": dns[1] if len(dns) > 1 else "",
                        "phonenumber": "*99#",
                        "qos_min": "",
                        "qos_request": "",
                    }


def main(src, dst):
    entries = list(profiles(ET.parse(src)))
    root = ET.Element("root")
    table = ET.SubElement(root, "Network_Info_table")
    for number, (mccmnc, fields) in enumerate(entries, start=1):
        value = ("*%d" if number == len(entries) else "%d") % number
        entry = ET.SubElement(table, "NetworkInfoTableID", {"value": value, "mccmnc": mccmnc})
        for name in FIELDS:
            ET.SubElement(entry, name).text = fields[name]
    body = ET.tostring(root, encoding="unicode", short_empty_elements=False)
    with open(dst, "w", encoding="utf-8", newline="") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>' + body)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
