<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FamilySearch</name>
    <message>
        <source>_FamilySearchLoginPaneName</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_Title</source>
        <translation>Log in to FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_UserName</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_Password</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_AutoLogin</source>
        <translation>Log in automatically when this tree opens</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_LoginButton</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_CreateAccountText</source>
        <translation>No FamilySearch account yet? An account is free.</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_CreateAccountButton</source>
        <translation>Create Account…</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_EnterUserNameAndPasswordMessage</source>
        <translation>Enter your user name and password.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_EnterUserNameAndPasswordInformative</source>
        <translation>Both are needed to log in to FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_LoginFailedMessage</source>
        <translation>The login to FamilySearch failed.</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_LoginFailedInformative</source>
        <translation>Check your user name and password, and that the computer is online.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_StorePasswordInKeyChainMessage</source>
        <translation>Keep the password in your keychain?</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_StorePasswordInKeyChainInformative</source>
        <translation>The desktop's keychain keeps the password, so that you need not type it again and the tree can log in when it opens. Nothing else stores it.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_PasswordCannotBeKeptMessage</source>
        <translation>The password cannot be kept.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_PasswordCannotBeKeptInformative</source>
        <translation>No keychain (secret service) runs on this desktop, so the password is asked for at every login.</translation>
    </message>
    <message>
        <source>_FamilySearchError_Message</source>
        <translation>FamilySearch</translation>
    </message>
</context>
</TS>
