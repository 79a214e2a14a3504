# sign_setup IN OUT DIR: signs a setup program as a publisher would
# (Authenticode, appended certificate table) with a self-signed test
# certificate made once in DIR (kept there as cert.pem). Source this file.
sign_setup() {
  local dir=$3
  mkdir -p "$dir"
  if [ ! -f "$dir/cert.pem" ]; then
    timeout 60 openssl req -x509 -newkey rsa:2048 -nodes -days 30 \
      -subj "/CN=Quen Tarvex Test Publisher" \
      -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1 || return 1
  fi
  rm -f "$2"
  timeout 60 osslsigncode sign -certs "$dir/cert.pem" -key "$dir/key.pem" \
    -n "Quen Tarvex Lite 3.20 setup" -in "$1" -out "$2" >/dev/null
}
