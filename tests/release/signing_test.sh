#!/usr/bin/env bash
# Signing round trip with a throwaway certificate made here: the signed installer verifies,
# still installs the sample client (its own package check passes with the signature appended),
# and one changed byte of the embedded package breaks the signature.
set -uo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

umask 077
printf 'throwaway-%s\n' "$RANDOM$RANDOM" > "$work/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Zephyn Test Signer" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null || { echo "FAIL: openssl req"; exit 1; }
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/signer.p12" \
  -passout "file:$work/password" || { echo "FAIL: openssl pkcs12"; exit 1; }

# The walk finds the window by its X class, which Wine takes from the program's file name.
mkdir "$work/signed"
signed="$work/signed/ZephynSetup.exe"
"$root/scripts/sign-installer" "$build/ZephynSetup.exe" "$signed" --pkcs12 "$work/signer.p12" \
  --password-file "$work/password" --description "澄溪视联安装" --url "https://www.corvane.example/" \
  || { echo "FAIL: sign-installer"; exit 1; }
verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }
verify "$signed" || fail "the signed installer does not verify: $(grep -i 'fail\|mismatch\|error' "$work/verify.log" | head -3)"
grep -q "Message digest algorithm.*SHA256" "$work/verify.log" || fail "the signature's digest is not SHA-256"
verify "$build/ZephynSetup.exe" && fail "the unsigned installer verifies"
# A signed release is compared with a rebuild by taking the signature off again: signing adds
# nothing else to the image than its checksum and the zero padding that aligns the signature.
osslsigncode remove-signature -in "$signed" -out "$work/unsigned.exe" >/dev/null 2>&1
python3 - "$work/unsigned.exe" "$build/ZephynSetup.exe" <<'PY' || fail "without its signature the installer is not the unsigned build"
import struct, sys
def normalised(path):
    image = bytearray(open(path, 'rb').read())
    checksum = struct.unpack_from('<I', image, 0x3C)[0] + 24 + 64
    image[checksum:checksum + 4] = bytes(4)
    return bytes(image).rstrip(b'\0')
assert normalised(sys.argv[1]) == normalised(sys.argv[2])
PY

# A wrong password: one line, no output file.
printf 'wrong\n' > "$work/wrong"
err=$("$root/scripts/sign-installer" "$build/ZephynSetup.exe" "$work/wrong.exe" --pkcs12 "$work/signer.p12" \
        --password-file "$work/wrong" 2>&1) && fail "signing with a wrong password succeeded"
[ "$(printf '%s\n' "$err" | grep -c .)" = 1 ] || fail "a wrong password gave more than one line: $err"
[ -e "$work/wrong.exe" ] && fail "a failed signing left $work/wrong.exe"

# One byte in the middle of the embedded package changed: the image hash no longer matches.
python3 - "$signed" "$build/generated/app.7z" "$work/tampered.exe" <<'PY' || fail "the package is not found in the signed installer"
import sys
image = bytearray(open(sys.argv[1], 'rb').read())
package = open(sys.argv[2], 'rb').read()
at = image.find(package)
assert at > 0 and image.find(package, at + 1) < 0
image[at + len(package) // 2] ^= 0x01
open(sys.argv[3], 'wb').write(image)
PY
verify "$work/tampered.exe" && fail "an installer with a changed package byte verifies"
grep -q "MISMATCH" "$work/verify.log" || fail "the changed byte was not caught by the image digest"

# The signed installer installs the sample client, walked through as in the end-to-end test.
ZEPHYN_BUILD=$build ZEPHYN_WALK_PREFIX=$build/wine/signed-walk \
  python3 "$root/scripts/walk-installer" --strict "$signed" > "$work/walk.log" 2>&1 \
  || fail "the signed installer did not install the sample client: $(grep FAIL "$work/walk.log" | head -5)"
rm -rf "$build/wine/signed-walk"

[ $failures -eq 0 ] && echo "signing round trip: ok"
exit $((failures > 0))
