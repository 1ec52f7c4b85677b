#!/usr/bin/env python3
"""The release file: every refusal is one line that names the field and fails the command, and
the texts it accepts reach the resource compiler unchanged."""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "scripts", "release-file")
SAMPLE = os.path.join(ROOT, "sample", "release.ini")
TEMPLATE = os.path.join(ROOT, "res", "setup.manifest.in")


def sample_fields():
    fields = {}
    with open(SAMPLE, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, _, value = line.partition("=")
                fields[name.strip()] = value.strip()
    return fields


class ReleaseFileTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.work.name, "release.ini")

    def tearDown(self):
        self.work.cleanup()

    def write(self, text):
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(text)

    def write_fields(self, fields):
        self.write("".join(f"{name} = {value}\n" for name, value in fields.items()))

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)

    def test_sample_release_is_accepted(self):
        result = self.run_tool("check", SAMPLE)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_refusals_name_the_field_in_one_line(self):
        # (what is changed, the field the line must name)
        cases = [
            ({"productGuid": "5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F57"}, "productGuid"),  # no braces
            ({"productGuid": "{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F5}"}, "productGuid"),  # one digit short
            ({"productGuid": "{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F5G}"}, "productGuid"),  # not hex
            ({"productGuid": "{5A1C0E937B244F6D9C3E2B8A61D04F57}"}, "productGuid"),  # no dashes
            ({"fullVersion": "2.2.0.0"}, "fullVersion"),  # four numbers
            ({"fullVersion": "2.2.0.0.0.0"}, "fullVersion"),  # six
            ({"fullVersion": "2.2.0.0.65536"}, "fullVersion"),  # above 16 bits
            ({"fullVersion": "2.2.0.-1.0"}, "fullVersion"),
            ({"fullVersion": "2.2.0.0.x"}, "fullVersion"),
            ({"fullVersion": "2.2..0.0"}, "fullVersion"),
            ({"fullVersion": "2.02.0.0.0", "minorVersion": "02"}, "fullVersion"),  # not one spelling
            ({"majorVersion": "3"}, "majorVersion"),
            ({"minorVersion": "3"}, "minorVersion"),
            ({"fullVersion": "2.3.0.0.0"}, "minorVersion"),  # the version moved on, minor did not
            ({"productName": "澄" * 11}, "productName"),  # capacity 11 with the terminator
            ({"productName": "😀" * 6}, "productName"),  # 12 UTF-16 units
            ({"productName": "a/b"}, "productName"),  # names shortcuts: a file name
            ({"productName": "Zephyn."}, "productName"),
            ({"productName": "CON"}, "productName"),
            # the longest name with the longest versions still fits the versioned name (30)
            ({"productName": "澄" * 10, "fullVersion": "65535.65535.0.0.0", "majorVersion": "65535",
              "minorVersion": "65535"}, None),
            ({"fullVersion": "65535.65535.65535.65535.65535", "majorVersion": "65535",
              "minorVersion": "65535"}, "fullVersion"),  # 29 characters, 20 fit
            ({"displayName": "d" * 51}, "displayName"),
            ({"displayName": "d" * 50}, None),  # exactly the capacity minus one
            ({"publisher": "p" * 31}, "publisher"),
            ({"publisherUrl": "https://x.example/" + "a" * 283}, "publisherUrl"),  # 301 characters
            ({"publisherUrl": "ftp://www.corvane.example/"}, "publisherUrl"),
            ({"publisherUrl": "www.corvane.example"}, "publisherUrl"),
            ({"publisherUrl": "https://"}, "publisherUrl"),
            ({"publisherUrl": "javascript:alert(1)"}, "publisherUrl"),
            ({"publisherUrl": "HTTP://WWW.CORVANE.EXAMPLE/"}, None),
            ({"publisher": ""}, "publisher"),  # an empty string stops the installer at start
            ({"displayName": "a\tb"}, "displayName"),
            ({"productGuid": None}, "productGuid"),  # missing
            # noncharacters: the manifest would not be well-formed XML
            ({"productName": "澄溪\uFFFE"}, "productName"),
            ({"productName": "澄溪\uFFFF"}, "productName"),
            ({"displayName": "a\uFDD0b"}, "displayName"),
            ({"publisher": "Corvane \U0001FFFE"}, "publisher"),
            ({"displayName": "a\U0010FFFFb"}, "displayName"),
            # device names in every spelling the packer refuses
            ({"productName": "CONIN$"}, "productName"),
            ({"productName": "conout$.x"}, "productName"),
            ({"productName": "COM¹"}, "productName"),
            ({"productName": "lpt³.exe"}, "productName"),
            ({"productName": "LPT0"}, "productName"),
            ({"productName": "AUX .x"}, "productName"),
            ({"productName": "COM10"}, None),
            ({"productName": "CONSOLE"}, None),
            # invisible formatting and direction controls, in every text field
            ({"productName": "Zephyn\u202Eexe"}, "productName"),  # right-to-left override
            ({"displayName": "澄溪\u200B视联"}, "displayName"),  # zero width space
            ({"publisher": "\u2066Corvane\u2069"}, "publisher"),  # isolates
            ({"publisherUrl": "https://www.corvane.example/\u200E"}, "publisherUrl"),
            ({"displayName": "a\u00ADb"}, "displayName"),  # soft hyphen
            ({"displayName": "a\uFEFFb"}, "displayName"),  # zero width no-break space
            ({"displayName": "a\u2028b"}, "displayName"),  # line separator
            ({"publisher": "Corvane\u0085"}, "publisher"),  # a C1 control
            ({"displayName": "مرحبا 澄溪"}, None),  # right-to-left letters are visible text
            # a user part: read as the host, it is not where the address leads
            ({"publisherUrl": "https://vendor.example@other.example/"}, "publisherUrl"),
            ({"publisherUrl": "https://user:secret@www.corvane.example/"}, "publisherUrl"),
            ({"publisherUrl": "https://[::1/"}, "publisherUrl"),  # not an address at all
            ({"publisherUrl": "https://www.corvane.example/a@b"}, None),  # in the path it is harmless
        ]
        for change, field in cases:
            with self.subTest(change=change):
                fields = sample_fields()
                for name, value in change.items():
                    if value is None:
                        del fields[name]
                    else:
                        fields[name] = value
                self.write_fields(fields)
                result = self.run_tool("check", self.path)
                if field is None:
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
                    continue
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(field, lines[0])
                self.assertIn(self.path, lines[0])

    def test_malformed_files_are_one_line(self):
        text = "".join(f"{n} = {v}\n" for n, v in sample_fields().items())
        cases = [
            (text + "fullversion = 2.2.0.0.0\n", "fullversion"),  # names are exact
            (text + "publisher = Other Ltd.\n", "publisher"),  # given twice
            (text + "just a line\n", "line 9"),
            (b"\xff\xfe" + text.encode("utf-16-le"), "UTF-8"),
        ]
        for content, expected in cases:
            with self.subTest(expected=expected):
                mode = "wb" if isinstance(content, bytes) else "w"
                with open(self.path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
                    f.write(content)
                result = self.run_tool("check", self.path)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(expected, result.stderr)
        result = self.run_tool("check", os.path.join(self.work.name, "none.ini"))
        self.assertEqual((result.returncode, len(result.stderr.splitlines())), (1, 1))

    def test_a_refused_file_leaves_no_installer(self):
        fields = sample_fields()
        fields["majorVersion"] = "9"
        self.write_fields(fields)
        header = os.path.join(self.work.name, "zephyn_release.h")
        manifest = os.path.join(self.work.name, "setup.manifest")
        stale = os.path.join(self.work.name, "ZephynSetup.exe")
        with open(stale, "wb") as f:
            f.write(b"the installer of the previous release")
        result = self.run_tool("generate", self.path, header, TEMPLATE, manifest, stale)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertFalse(os.path.exists(header) or os.path.exists(manifest))
        self.assertFalse(os.path.exists(stale))

    def test_accepted_texts_reach_the_resource_compiler_unchanged_and_the_manifest_well_formed(self):
        # Texts the check lets through that a careless quoting would break.
        cases = [
            {"publisher": 'He said "Hi" \\ & <co>', "displayName": "澄溪 %s %% 视联"},
            {"publisher": "Trailing \\", "displayName": "a\\nb ]]> -- <!--"},
            {"productName": "😀 𠀀 é", "displayName": "e\u0301 \uFFFD مرحبا"},
            {"publisher": "澄溪科技", "productName": "Zephyn&'"},
        ]
        for change in cases:
            with self.subTest(change=change):
                fields = sample_fields()
                fields.update(change)
                fields["fullVersion"], fields["majorVersion"], fields["minorVersion"] = "65535.0.1.2.3", "65535", "0"
                self.write_fields(fields)
                self.check_generated(fields)

    def check_generated(self, fields):
        header = os.path.join(self.work.name, "zephyn_release.h")
        manifest = os.path.join(self.work.name, "setup.manifest")
        result = self.run_tool("generate", self.path, header, TEMPLATE, manifest)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(manifest, encoding="utf-8") as f:
            text = f.read()
        self.assertNotIn("@", text)
        root = ElementTree.fromstring(text.encode("utf-8"))  # raises unless well-formed
        namespace = "{urn:schemas-microsoft-com:asm.v1}"
        identity = root.find(namespace + "assemblyIdentity")
        self.assertEqual(identity.get("version"), "65535.0.1.2")
        self.assertRegex(identity.get("name"), r"^[A-Za-z0-9]+(\.[A-Za-z0-9]+)*\.Setup$")
        self.assertEqual(root.find(namespace + "description").text, fields["productName"] + "安装")
        names = ["productName", "displayName", "publisher", "publisherUrl", "copyright", "setupDescription"]
        script = os.path.join(self.work.name, "t.rc")
        with open(script, "w", encoding="utf-8") as f:
            f.write('#pragma code_page(65001)\n#include "zephyn_release.h"\nSTRINGTABLE\nBEGIN\n'
                    + "".join(f"  {i + 1} ZEPHYN_RELEASE_{name}\n" for i, name in enumerate(names)) + "END\n")
        result = subprocess.run(["i686-w64-mingw32-windres", "-c", "65001", "-I", self.work.name, script,
                                 "-O", "res", "-o", os.path.join(self.work.name, "t.res")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.work.name, "t.res"), "rb") as f:
            strings = string_table(f.read())
        expected = [fields[n] for n in names[:4]] + ["© " + fields["publisher"], fields["productName"] + "安装"]
        self.assertEqual([strings.get(i + 1) for i in range(len(names))], expected)


def string_table(res):
    """The strings of the string tables in a .res file, by id."""
    strings = {}
    at = 32  # the empty first entry
    while at + 8 <= len(res):
        data_size, header_size = int.from_bytes(res[at:at + 4], "little"), int.from_bytes(res[at + 4:at + 8], "little")
        header = res[at + 8:at + header_size]
        data = res[at + header_size:at + header_size + data_size]
        if header[0:4] == b"\xff\xff\x06\x00" and header[4:6] == b"\xff\xff":  # RT_STRING, numeric name
            block = int.from_bytes(header[6:8], "little")
            offset = 0
            for i in range(16):
                length = int.from_bytes(data[offset:offset + 2], "little")
                text = data[offset + 2:offset + 2 + 2 * length].decode("utf-16-le", errors="surrogatepass")
                if length:
                    strings[(block - 1) * 16 + i] = text
                offset += 2 + 2 * length
        at += (header_size + data_size + 3) & ~3
    return strings


if __name__ == "__main__":
    unittest.main()
