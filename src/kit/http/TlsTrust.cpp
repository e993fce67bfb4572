#include "kit/http/TlsTrust.h"

#include "kit/http/SystemCertificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace kit {

namespace {

// The slots of a connection's TLS context that name its transfer's trust and
// easy handle. The handle is only a key into the watched handles: the context
// may outlive it.
enum class ContextSlot { trust, easy };

int contextIndex(ContextSlot slot) {
    static const int indexes[] = {
        SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr),
        SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr),
    };
    return indexes[static_cast<int>(slot)];
}

// A name as one line, "CN=localhost,O=Example". Control characters and
// separators within values are escaped, so a server's name cannot forge lines
// of the log.
std::string oneLine(const X509_NAME* name) {
    BIO* text = BIO_new(BIO_s_mem());
    if (text == nullptr) {
        return {};
    }
    X509_NAME_print_ex(text, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(text, &data);
    std::string line(data != nullptr && size > 0 ? std::string(data, size) : std::string());
    BIO_free(text);
    return line;
}

} // namespace

TlsTrust::TlsTrust(const std::filesystem::path& extraCaFile) {
    if (extraCaFile.empty()) {
        return;
    }
    BIO* file = BIO_new_file(extraCaFile.c_str(), "r");
    if (file == nullptr) {
        extraCaFileError_ = "Could not read the CA file " + extraCaFile.string();
        ERR_clear_error();
        return;
    }
    while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr)) {
        extraCertificates_.push_back(certificate);
    }
    BIO_free(file);
    // Reading stops with an "end of file" error on the queue; it is not a failure.
    ERR_clear_error();
    if (extraCertificates_.empty()) {
        extraCaFileError_ = "The CA file " + extraCaFile.string() + " holds no PEM certificate";
    }
}

TlsTrust::~TlsTrust() {
    for (X509* certificate : extraCertificates_) {
        X509_free(certificate);
    }
    if (store_ && *store_ != nullptr) {
        X509_STORE_free(*store_);
    }
}

X509_STORE* TlsTrust::store() {
    if (!store_) {
        if (extraCertificates_.empty()) {
            store_ = SystemCertificates::shared();
            if (*store_ != nullptr) {
                X509_STORE_up_ref(*store_);
            }
        } else {
            store_ = SystemCertificates::withExtra(extraCertificates_);
        }
    }
    return *store_;
}

void TlsTrust::prepare(CURL* easy) {
    if (store() != nullptr) {
        // The connection is verified against the store alone: libcurl reads
        // no certificates of its own for it.
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TlsTrust::prepareContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
}

void TlsTrust::watch(CURL* easy) {
    watched_[easy].reset();
}

std::optional<PresentedCertificate> TlsTrust::forget(CURL* easy) {
    const auto found = watched_.extract(easy);
    return found ? found.mapped() : std::nullopt;
}

CURLcode TlsTrust::prepareContext(CURL* easy, void* sslContext, void* trust) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    auto* self = static_cast<TlsTrust*>(trust);
    if (X509_STORE* trusted = self->store()) {
        SSL_CTX_set1_cert_store(context, trusted);
    } else {
        // curl loads the system's certificates into the context's store; the
        // extra ones are trusted in addition to them.
        X509_STORE* store = SSL_CTX_get_cert_store(context);
        for (X509* certificate : self->extraCertificates_) {
            // A certificate already in the store (curl may share one store
            // between connections) is not an error.
            X509_STORE_add_cert(store, certificate);
        }
        ERR_clear_error();
    }
    // The verification itself stays as curl set it: the callback only looks.
    SSL_CTX_set_ex_data(context, contextIndex(ContextSlot::trust), self);
    SSL_CTX_set_ex_data(context, contextIndex(ContextSlot::easy), easy);
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), &TlsTrust::notePresented);
    return CURLE_OK;
}

int TlsTrust::notePresented(int verified, X509_STORE_CTX* verification) {
    auto* connection = static_cast<SSL*>(
        X509_STORE_CTX_get_ex_data(verification, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const SSL_CTX* context = connection != nullptr ? SSL_get_SSL_CTX(connection) : nullptr;
    auto* self =
        context != nullptr
            ? static_cast<TlsTrust*>(SSL_CTX_get_ex_data(context, contextIndex(ContextSlot::trust)))
            : nullptr;
    // Called for each certificate of the chain; the one being verified is
    // always the peer's own.
    if (const X509* leaf = X509_STORE_CTX_get0_cert(verification); self != nullptr && leaf) {
        auto* easy =
            static_cast<CURL*>(SSL_CTX_get_ex_data(context, contextIndex(ContextSlot::easy)));
        if (const auto watched = self->watched_.find(easy); watched != self->watched_.end()) {
            watched->second = PresentedCertificate{oneLine(X509_get_subject_name(leaf)),
                                                   oneLine(X509_get_issuer_name(leaf))};
        }
    }
    return verified;
}

} // namespace kit
