#!/usr/bin/env python3
"""./package refuses what it can tell is wrong before building, each time with one line and
without touching the output path or anything else; it puts the installer in place only whole,
through a private folder, never through a name another user could have planted."""
import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_package_command():
    """./package as a module, for its pieces."""
    loader = importlib.machinery.SourceFileLoader("package_command", os.path.join(ROOT, "package"))
    command = importlib.util.module_from_spec(importlib.util.spec_from_loader("package_command", loader))
    loader.exec_module(command)
    return command


# The client layout the installer relies on, as ./package reads it from the installer's table.
LAYOUT = [name.replace("\\", "/") for name in load_package_command().CLIENT_LAYOUT]


class PackageCommandTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.client = os.path.join(self.work, "client")
        for name in LAYOUT:
            path = os.path.join(self.client, *name.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "wb").close()
        self.release = os.path.join(self.work, "release.ini")
        shutil.copy(os.path.join(ROOT, "sample", "release.ini"), self.release)
        self.out = os.path.join(self.work, "out", "Setup.exe")
        os.makedirs(os.path.dirname(self.out))
        with open(self.out, "wb") as f:
            f.write(b"the previous release")
        # Were a case to get past the checks, it would build here, not in the developer's tree.
        self.env = dict(os.environ, ZEPHYN_PACKAGE_BUILD=os.path.join(self.work, "tree"))

    def tearDown(self):
        shutil.rmtree(self.work)

    def package(self, *args):
        return subprocess.run([os.path.join(ROOT, "package"), *args], capture_output=True, text=True,
                              env=self.env, timeout=60)

    def snapshot(self):
        """Every path below the work folder with its kind and bytes."""
        found = {}
        for folder, dirs, files in os.walk(self.work):
            for name in dirs + files:
                path = os.path.join(folder, name)
                if os.path.islink(path):
                    found[path] = ("link", os.readlink(path))
                elif os.path.isfile(path):
                    with open(path, "rb") as f:
                        found[path] = ("file", f.read())
                else:
                    found[path] = ("folder", None)
        return found

    def unwritable_folder(self):
        folder = os.path.join(self.work, "locked")
        os.makedirs(folder)
        os.chmod(folder, 0o555)
        if os.access(folder, os.W_OK):  # root writes anywhere on an ordinary file system
            os.chmod(folder, 0o755)
            return "/sys"
        return folder

    def test_refusals_are_one_line_and_leave_the_output_alone(self):
        bad_release = os.path.join(self.work, "bad.ini")
        with open(self.release, encoding="utf-8") as f:
            text = f.read()
        with open(bad_release, "w", encoding="utf-8") as f:
            f.write(text.replace("{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F57}", "{not-a-guid}"))
        password = os.path.join(self.work, "password")
        open(password, "w").close()
        # (arguments, removed from the client folder, what the line must say)
        cases = [
            ([os.path.join(self.work, "none"), "--release", self.release], None, "does not exist"),
            ([self.client], None, "--release"),  # a vendor's client never gets the sample's data
            ([self.client, "--release", os.path.join(self.work, "none.ini")], None, "none.ini"),
            ([self.client, "--release", bad_release], None, "productGuid"),
            ([self.client, "--release", self.release, "--sign", "cert.p12"], None, "--password-file"),
            ([self.client, "--release", self.release, "--password-file", password], None, "--sign"),
            ([self.client, "--release", self.release, "--sign", os.path.join(self.work, "none.p12"),
              "--password-file", password], None, "none.p12"),
            ([self.client, "--release", self.release, "--out", os.path.join(self.work, "no", "x.exe")],
             None, "output folder"),
            ([self.client, "--frobnicate"], None, "frobnicate"),
            # the client's own launcher would be replaced and packed into the next release
            ([self.client, "--release", self.release, "--out", os.path.join(self.client, "zephyn", "qxlauncher.exe")],
             None, "inside the client folder"),
            ([self.client, "--release", self.release, "--out", os.path.join(self.client, "new.exe")],
             None, "inside the client folder"),
            ([self.client, "--release", self.release, "--out", self.release], None, "is the input"),
            ([self.client, "--release", self.release, "--sign", self.release, "--password-file", password,
              "--out", password], None, "is the input"),
            ([self.client, "--release", self.release, "--out", os.path.join(self.unwritable_folder(), "Setup.exe")],
             None, "cannot be written"),
        ] + [([self.client, "--release", self.release], name, name.replace("/", "\\")) for name in LAYOUT]
        for args, removed, expected in cases:
            with self.subTest(args=args, removed=removed):
                before = self.snapshot()
                if removed:
                    os.rename(os.path.join(self.client, removed), os.path.join(self.work, "aside"))
                try:
                    result = self.package(*args, *([] if "--out" in args else ["--out", self.out]))
                finally:
                    if removed:
                        os.rename(os.path.join(self.work, "aside"), os.path.join(self.client, removed))
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith("package: "), lines[0])
                self.assertIn(expected, lines[0])
                self.assertEqual(result.stdout, "")
                with open(self.out, "rb") as f:
                    self.assertEqual(f.read(), b"the previous release")
                self.assertEqual(os.listdir(os.path.dirname(self.out)), ["Setup.exe"])
                self.assertFalse(os.path.exists(os.path.join(self.work, "tree")))
                self.assertEqual(self.snapshot(), before)

    def test_the_installer_reaches_its_place_only_through_a_private_folder(self):
        command = load_package_command()
        built = os.path.join(self.work, "built.exe")
        with open(built, "wb") as f:
            f.write(b"MZ the new installer")
        victim = os.path.join(self.work, "victim")
        with open(victim, "wb") as f:
            f.write(b"another user's target")
        # A link at every name the old scheme wrote through ("OUT.partial-PID"; this process is
        # the one that writes), and at the output itself.
        planted = [f"{self.out}.partial-{os.getpid()}", self.out]
        os.remove(self.out)
        for name in planted:
            os.symlink(victim, name)
        staging = command.make_staging(os.path.dirname(self.out))
        self.assertEqual(os.stat(staging).st_mode & 0o777, 0o700)
        try:
            command.deliver(built, self.out, staging)
        finally:
            shutil.rmtree(staging)
        with open(victim, "rb") as f:
            self.assertEqual(f.read(), b"another user's target")
        self.assertTrue(os.path.islink(planted[0]))
        self.assertFalse(os.path.islink(self.out))
        with open(self.out, "rb") as f:
            self.assertEqual(f.read(), b"MZ the new installer")
        self.assertEqual(sorted(os.listdir(os.path.dirname(self.out))),
                         sorted(os.path.basename(name) for name in planted))


if __name__ == "__main__":
    unittest.main()
