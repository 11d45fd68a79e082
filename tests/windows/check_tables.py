#!/usr/bin/env python3
"""The export and import tables of an edition DLL, as a host and the loader see them.

usage: check_tables.py OBJDUMP DLL MODULE_NAME

Holds: the export table is named MODULE_NAME (the module description) and exports exactly
CALEND at ordinal 1 and WEP at ordinal 2, by their plain names; every imported DLL is a system
DLL, so the file runs on a bare Windows with nothing installed beside it (no libstdc++-6.dll,
libgcc_s_*.dll or libwinpthread-1.dll). Its resources are of the kinds an edition carries (the
icon, the string table, the stored layouts as RCDATA) and no other: no version resource. In a
32-bit DLL the two functions return with `ret $0xc` and `ret $0x4`: they remove their own
arguments, as the Windows API convention that hosts declare wants. Prints the tables.
"""
import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "ntdll.dll",
               "msvcrt.dll", "ucrtbase.dll", "shell32.dll", "ole32.dll", "windowscodecs.dll"}
# The universal C run time is reached through its API sets.
SYSTEM_PREFIXES = ("api-ms-win-crt-",)
EXPECTED_EXPORTS = [(1, "CALEND"), (2, "WEP")]
STDCALL_RETURNS = {"_CALEND@12": "ret    $0xc", "_WEP@4": "ret    $0x4"}
# The resource types by number: RT_ICON, RT_STRING, RT_RCDATA, RT_GROUP_ICON.
EXPECTED_RESOURCE_TYPES = {3: "ICON", 6: "STRING", 10: "RCDATA", 14: "GROUP_ICON"}


def objdump(tool, *args):
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


def exports(private):
    name = re.search(r"^Name\s+[0-9a-f]+ (\S+)$", private, re.M)
    base = int(re.search(r"^Ordinal Base\s+(\d+)$", private, re.M).group(1))
    table = private.split("[Ordinal/Name Pointer] Table", 1)[1].split("\n\n", 1)[0]
    named = [(base + int(i), n) for i, n in re.findall(r"\[\s*(\d+)\] (\S+)", table)]
    count = int(re.search(r"Export Address Table\s+([0-9a-f]+)$", private, re.M).group(1), 16)
    return (name.group(1) if name else None), named, count


def imports(private):
    return re.findall(r"DLL Name: (\S+)", private)


def resource_types(private):
    """The type numbers of the resource directory's top level."""
    section = private.split("The .rsrc Resource Directory section:", 1)
    if len(section) < 2:
        return []
    # The top level's entries are indented by three blanks, the names and languages below deeper.
    return [int(t, 16) for t in re.findall(r"^\S+   Entry: ID: 0x([0-9a-f]+),", section[1], re.M)]


def returns(tool, dll):
    """The first return instruction of each stdcall export in the disassembly."""
    found = {}
    current = None
    for line in objdump(tool, "-d", "--no-show-raw-insn", dll).splitlines():
        m = re.match(r"^[0-9a-f]+ <(\S+)>:$", line)
        if m:
            current = m.group(1)
            continue
        if current in STDCALL_RETURNS and current not in found and "\tret" in line:
            found[current] = line.split("\t", 1)[1].strip()
    return found


def main():
    tool, dll, module = sys.argv[1:4]
    private = objdump(tool, "-p", dll)
    failures = []

    name, named, count = exports(private)
    print("%s exports (table name %s):" % (dll, name))
    for ordinal, symbol in named:
        print("  @%d %s" % (ordinal, symbol))
    if name != module:
        failures.append("export table named %r, not %r" % (name, module))
    if named != EXPECTED_EXPORTS or count != len(EXPECTED_EXPORTS):
        failures.append("exports are %r (%d in all), not %r" % (named, count, EXPECTED_EXPORTS))

    dlls = imports(private)
    print("imports: " + ", ".join(dlls))
    for d in dlls:
        if d.lower() not in SYSTEM_DLLS and not d.lower().startswith(SYSTEM_PREFIXES):
            failures.append("imports %s, which is not a system DLL" % d)

    types = resource_types(private)
    print("resources: " + ", ".join(EXPECTED_RESOURCE_TYPES.get(t, str(t)) for t in types))
    if sorted(types) != sorted(EXPECTED_RESOURCE_TYPES):
        failures.append("resource types are %r, not %r" % (types, sorted(EXPECTED_RESOURCE_TYPES)))

    if "file format pei-i386" in objdump(tool, "-f", dll):
        found = returns(tool, dll)
        for symbol, expected in STDCALL_RETURNS.items():
            print("  %s returns with %s" % (symbol, found.get(symbol)))
            if found.get(symbol) != expected:
                failures.append("%s returns with %r, not %r" % (symbol, found.get(symbol), expected))

    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
