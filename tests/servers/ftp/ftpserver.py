#!/usr/bin/python3
# An FTP server for the upload tests and the bench: one user whose home is --root, on 127.0.0.1 at
# a port of the system's choosing, which it prints as "PORT <n>" once it listens. With --tls it
# makes a self-signed certificate in --root's parent and asks for explicit TLS (AUTH TLS) on the
# control and data connections; --read-limit slows uploads to that many bytes a second.
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(0)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    path = os.path.join(folder, "server.pem")
    with open(path, "wb") as out:
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--read-limit", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler

        handler = TLS_FTPHandler
        handler.certfile = make_certificate(os.path.dirname(os.path.abspath(args.root)))
        handler.tls_control_required = True
        handler.tls_data_required = True
        # Clients resume the control connection's TLS session on the data connections; OpenSSL
        # refuses that unless the server names a session context.
        handler.ssl_context = handler.get_ssl_context()
        handler.ssl_context.set_session_id(b"kinweave-ftp-test")
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "test server ready"
    handler.passive_ports = None
    if args.read_limit > 0 and not args.tls:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.read_limit
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.05)


if __name__ == "__main__":
    sys.exit(main())
