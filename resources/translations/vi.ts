<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Giới thiệu về Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Ẩn Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Thoát Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Sửa</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Hoàn tác</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Làm lại</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cắt</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Sao chép</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Dán</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Chọn tất cả</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Cửa sổ</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Thu nhỏ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Đóng</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Đưa tất cả ra trước</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Phiên bản %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Nâng tầm tệp PDF của bạn với trình chỉnh sửa PDF AI hàng đầu.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Cài đặt</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Đang tải xuống…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Đang cài đặt…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Đang chờ kết nối mạng…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Hãy đăng nhập vào mạng trong trình duyệt web để tiếp tục</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Cài đặt thành công</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo đã được cài đặt thành công. Trình cài đặt sẽ tự động thoát sau %n giây.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Bắt đầu</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo hiện đang chạy. Vui lòng thoát Tavo và nhấp vào “%@” để thử lại.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Tiếp tục</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Lỗi cài đặt</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Đã xảy ra lỗi trong quá trình cài đặt. Vui lòng thử cài đặt lại Tavo để khắc phục sự cố này.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Không đủ dung lượng ổ đĩa để cài đặt Tavo. Vui lòng giải phóng %@ rồi thử lại.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Không đủ dung lượng ổ đĩa để cài đặt Tavo. Vui lòng giải phóng dung lượng rồi thử lại.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Nhấp vào đây để được trợ giúp thêm.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Thử lại</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Thỏa thuận cấp phép</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Chính sách quyền riêng tư</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Bằng cách nhấp vào Cài đặt, bạn chấp nhận %@ và %@ của chúng tôi.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Đặt mã định danh kênh</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Mã định danh không hợp lệ</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Đăng nhập vào proxy</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxy %@ yêu cầu tên người dùng và mật khẩu.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxy %@ không chấp nhận tên người dùng và mật khẩu.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Tên người dùng</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mật khẩu</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Không thể kết nối tới proxy %@. Hãy kiểm tra cài đặt proxy rồi thử lại.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxy %@ đã từ chối kết nối tới máy chủ tải xuống.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Không thể đọc tệp cấu hình proxy %@. Hãy kiểm tra cài đặt proxy rồi thử lại.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo vẫn đang được cài đặt. Bạn có chắc chắn muốn thoát không?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Tiếp tục cài đặt</translation>
    </message>
</context>
</TS>
