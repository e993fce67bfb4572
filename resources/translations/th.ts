<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>เกี่ยวกับ Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>ซ่อน Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>ออกจาก Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>แก้ไข</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>เลิกทำ</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>ทำซ้ำ</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>ตัด</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>คัดลอก</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>วาง</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>ลบ</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>เลือกทั้งหมด</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>หน้าต่าง</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>ย่อ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>ปิด</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>นำทั้งหมดมาไว้ด้านหน้า</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>เวอร์ชัน %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>ยกระดับไฟล์ PDF ของคุณด้วยโปรแกรมแก้ไข PDF ที่ขับเคลื่อนด้วย AI ที่ดีที่สุด</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>ติดตั้ง</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>กำลังดาวน์โหลด…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>กำลังติดตั้ง…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>กำลังรอการเชื่อมต่อเครือข่าย…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>โปรดลงชื่อเข้าใช้เครือข่ายในเว็บเบราว์เซอร์เพื่อดำเนินการต่อ</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>ติดตั้งสำเร็จ</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>ติดตั้ง Tavo สำเร็จแล้ว โปรแกรมติดตั้งจะปิดโดยอัตโนมัติใน %n วินาที</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>เริ่มต้นใช้งาน</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>คำเตือน</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo กำลังทำงานอยู่ โปรดออกจาก Tavo แล้วคลิก &quot;%@&quot; เพื่อลองอีกครั้ง</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>ดำเนินการต่อ</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>ออก</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>ข้อผิดพลาดในการติดตั้ง</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>เกิดข้อผิดพลาดระหว่างการติดตั้ง โปรดลองติดตั้ง Tavo ใหม่เพื่อแก้ไขปัญหานี้</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>พื้นที่ดิสก์ไม่เพียงพอสำหรับติดตั้ง Tavo โปรดเพิ่มพื้นที่ว่าง %@ แล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>พื้นที่ดิสก์ไม่เพียงพอสำหรับติดตั้ง Tavo โปรดเพิ่มพื้นที่ว่างแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>คลิกที่นี่เพื่อรับความช่วยเหลือเพิ่มเติม</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>ลองอีกครั้ง</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>ข้อตกลงสิทธิ์การใช้งาน</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>นโยบายความเป็นส่วนตัว</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>เมื่อคลิก &quot;ติดตั้ง&quot; แสดงว่าคุณยอมรับ %@ และ %@ ของเรา</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>ตั้งค่ารหัสช่องทาง</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>รหัสไม่ถูกต้อง</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>ลงชื่อเข้าใช้พร็อกซี</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>พร็อกซี %@ ต้องการชื่อผู้ใช้และรหัสผ่าน</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>พร็อกซี %@ ไม่ยอมรับชื่อผู้ใช้และรหัสผ่าน</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>ชื่อผู้ใช้</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>รหัสผ่าน</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>ลงชื่อเข้าใช้</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>ไม่สามารถเข้าถึงพร็อกซี %@ ได้ โปรดตรวจสอบการตั้งค่าพร็อกซีแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>พร็อกซี %@ ปฏิเสธการเชื่อมต่อกับเซิร์ฟเวอร์ดาวน์โหลด</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>ไม่สามารถอ่านไฟล์กำหนดค่าพร็อกซี %@ ได้ โปรดตรวจสอบการตั้งค่าพร็อกซีแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo ยังติดตั้งไม่เสร็จ คุณแน่ใจหรือไม่ว่าต้องการออก</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>ติดตั้งต่อ</translation>
    </message>
</context>
</TS>
